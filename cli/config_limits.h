#pragma once
// The two limits, the joints' names, the default pose and the slider ranges of a "config.dt",
// read without ever creating or changing the file.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "base/joints.h"
#include "link/frame.h"
#include "motion/joint_ranges.h"

namespace tarvik::cli {

struct Limits {
  int lower = 400;  // also the frame base
  int upper = 2800;
  std::string source = "default";  // the file they came from, or "default"
  // The joints' names as the record holds them (Windows-1251), those of a new one by default.
  std::array<std::string, kJointCount> names = DefaultNames();
  // The default pose, the Def of calibration: where the robot's body stands straight.
  Pose defaults = DefaultDefaults();
  // The joints' slider ranges as calibrated, those of a new record by default.
  JointRanges ranges = DefaultRanges();

  static std::array<std::string, kJointCount> DefaultNames();
  static Pose DefaultDefaults();
  static JointRanges DefaultRanges();
};

// Nothing when there is no file at `path`. Throws Error when the file is there but cannot be read
// or is shorter than a record: guessing the base would send every joint somewhere else.
std::optional<Limits> ReadConfigLimits(const std::filesystem::path& path);

// The limits of `folder`/config.dt, or the defaults of a new file when there is none.
Limits FolderLimits(const std::filesystem::path& folder);

}  // namespace tarvik::cli
