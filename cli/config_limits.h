#pragma once
// The two limits and the joints' names of a "config.dt", read without ever creating or changing
// the file.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "base/joints.h"

namespace tarvik::cli {

struct Limits {
  int lower = 400;  // also the frame base
  int upper = 2800;
  std::string source = "default";  // the file they came from, or "default"
  // The joints' names as the record holds them (Windows-1251), those of a new one by default.
  std::array<std::string, kJointCount> names = DefaultNames();

  static std::array<std::string, kJointCount> DefaultNames();
};

// Nothing when there is no file at `path`. Throws Error when the file is there but cannot be read
// or is shorter than a record: guessing the base would send every joint somewhere else.
std::optional<Limits> ReadConfigLimits(const std::filesystem::path& path);

// The limits of `folder`/config.dt, or the defaults of a new file when there is none.
Limits FolderLimits(const std::filesystem::path& folder);

}  // namespace tarvik::cli
