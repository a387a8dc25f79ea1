#pragma once
// What the panel holds, kept aside when the exit sequence cannot store it and the process has to
// end all the same.

#include <filesystem>
#include <vector>

namespace tarvik {

class TForm1;

// Where a rescue is tried, in turn: the per-user folder's "rescue", then the user's own
// "tarvik-rescue-<uid>" in the temporary folder, for a per-user folder that is missing or
// refuses as well. Each is made so that only the user may enter it.
std::vector<std::filesystem::path> RescueRoots();

// Writes what the exit would store, "config.dt", "TMP" and "config.txt", in a new folder below
// `rescueRoot` named for the moment (UTC), and returns that folder. Throws Error when any cannot
// be written.
std::filesystem::path WriteRescue(const TForm1& form, const std::filesystem::path& rescueRoot);

}  // namespace tarvik
