#pragma once
// What the panel holds, kept aside when the exit sequence cannot store it and the process has to
// end all the same.

#include <filesystem>
#include <vector>

namespace tarvik {

class TForm1;

// Where a rescue is tried, in turn: the per-user folder's "rescue", then "tarvik-rescue" in the
// temporary folder, for a per-user folder that is missing or refuses as well.
std::vector<std::filesystem::path> RescueRoots();

// Writes the settings record as it stands to "config.dt" and the pose list to "TMP", in a new
// folder below `rescueRoot` named for the moment (UTC), and returns that folder. Throws Error
// when either cannot be written.
std::filesystem::path WriteRescue(const TForm1& form, const std::filesystem::path& rescueRoot);

}  // namespace tarvik
