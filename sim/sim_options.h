#pragma once
// The command line of tarvik-sim and where its settings come from.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/joints.h"
#include "motion/robot_body.h"

namespace tarvik::sim {

struct SimOptions {
  std::string port = "COM3";
  std::optional<std::filesystem::path> folder;
  std::optional<int> base;
  bool headless = false;
  bool help = false;
  bool version = false;
};

// `args` without the program name. Throws Error with a one-line reason on anything it does not
// know, a missing value, a port name that is not a plain file name, or a base outside 0..65535.
SimOptions ParseSimOptions(const std::vector<std::string>& args);

std::string SimHelpText();

struct BaseChoice {
  int base = 0;
  std::string source;   // "--base", the config.dt path, or "default"
  std::string warning;  // set when config.dt was there but not a whole record
};

// --base wins; else the LowerLimit of `folder`/config.dt as the controller will load it (bytes
// missing from a short or unreadable file read as zero, as they do there); else 400, which the
// controller also uses when it creates the file. The file is only read, never created.
BaseChoice ChooseBase(const std::optional<int>& optionBase, const std::filesystem::path& folder);

// The names calibration gave the joints in `folder`/config.dt (store/joint_names.h), for the
// labels; nothing for each when the file is missing or not a whole record.
std::array<std::optional<std::string>, kJointCount> JointNamesIn(
    const std::filesystem::path& folder);

// The robot's body as the controller in `folder` keeps it: straight at the default pose of a
// whole config.dt (of a new one when there is none), built as config.txt's robot keys say, so
// the virtual robot is drawn as the controller's Robot window draws it.
RobotBody RobotBodyIn(const std::filesystem::path& folder);

}  // namespace tarvik::sim
