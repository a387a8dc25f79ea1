#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP) cannot be refused as closing the window can: it runs
// the exit sequence, and when that cannot store, the settings and the list are kept in the rescue
// folder instead, `err` says where, and the process ends with exit code 1.

#include <filesystem>
#include <ostream>

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::window {

class QtFrontEnd;

// The per-user folder's "rescue", or one in the temporary folder when there is no per-user one.
std::filesystem::path RescueRoot();

void EndAtStopSignal(TForm1& form, QtFrontEnd& frontEnd, std::ostream& err);

}  // namespace tarvik::window
