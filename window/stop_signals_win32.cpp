// Windows sends none of the stop signals; the window's close is the only way in to the exit.

#include "window/stop_signals.h"

namespace tarvik::window {

StopSignals::StopSignals(QObject* parent) : QObject(parent) {}

StopSignals::~StopSignals() = default;

void StopSignals::Drain() {}

}  // namespace tarvik::window
