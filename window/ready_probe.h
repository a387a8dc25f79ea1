#pragma once
// For timing the start from outside the process: with TARVIK_READY_PROBE set, once the window
// (or the box that turns away a second copy) has been drawn and the event loop is about to wait,
// "ready" is written to standard output and the event loop is left without the exit sequence, so
// no file of the program folder is touched. Without the variable nothing changes.

class QWidget;

namespace tarvik::window {

void ReportReadyIfAsked(QWidget& window);

}  // namespace tarvik::window
