#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP) cannot be refused as closing the window can: it runs
// the exit sequence, and when that cannot store, the settings and the list are kept in the rescue
// folder instead, `err` says where, and the process ends with exit code 1.

#include <filesystem>
#include <ostream>
#include <vector>

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::window {

class QtFrontEnd;

// Where a rescue is tried, in turn: the per-user folder's "rescue", then "tarvik-rescue" in the
// temporary folder, for a per-user folder that is missing or refuses as well.
std::vector<std::filesystem::path> RescueRoots();

void EndAtStopSignal(TForm1& form, QtFrontEnd& frontEnd, std::ostream& err);

}  // namespace tarvik::window
