#pragma once
// Where the running program's file lies; "config.dt", "TMP" and "Models" are kept there.

#include <filesystem>

namespace tarvik {

// Empty when the system cannot say.
std::filesystem::path ProgramFolder();

}  // namespace tarvik
