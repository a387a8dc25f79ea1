#pragma once
// Every key of "config.txt" (store/side_settings.h), one row each: its name, what it may hold, what
// it means when it is missing or holds something else, and which part of the program owns it.
// The functions below are the only code that reads or writes a key's value; an owner names its
// key by the row's name, checked when the program is built, so a key without a row does not build.
// Adding a key is one row here and its owner's line that reads or writes it.

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "motion/easing.h"
#include "motion/motion_plot.h"
#include "motion/robot_body.h"
#include "motion/robot_scene.h"
#include "store/pose_time.h"
#include "store/side_settings.h"

namespace tarvik {

enum class KeyOwner {
  kPlay,          // how a pose list is played (motion/play_settings.h)
  kRobot,         // the robot's body (motion/robot_body_settings.h)
  kMotionWindow,  // where the Motion window stands (panel/motion_view.h)
  kRobotWindow,   // where the Robot window stands (panel/robot_view.h)
  kPort,          // the port text and speed the record cannot hold (panel/side_settings_apply.cpp)
};

enum class KeyKind {
  kNumber,  // a whole number in min..max
  kFlag,    // "1" on, "0" off
  kChoice,  // one of `choices`
  kText,    // any one line
};

struct ConfigKey {
  std::string_view name;
  KeyOwner owner;
  KeyKind kind;
  int min = 0;  // kNumber: the range a value must be in to count
  int max = 0;
  // What a missing key or a value that does not count reads as: a number, a flag's 0 or 1, a
  // choice's index; nothing when the owner has no value then.
  std::optional<int> fallback;
  std::span<const std::string_view> choices;  // kChoice
};

// Far beyond any screen: a coordinate past it is not a place.
inline constexpr int kMaxScreenCoordinate = 100000;

namespace config_rows {

constexpr ConfigKey Number(std::string_view name, KeyOwner owner, int min, int max,
                           std::optional<int> fallback) {
  return {name, owner, KeyKind::kNumber, min, max, fallback, {}};
}
constexpr ConfigKey Flag(std::string_view name, KeyOwner owner, bool fallback) {
  return {name, owner, KeyKind::kFlag, 0, 1, fallback ? 1 : 0, {}};
}
constexpr ConfigKey Choice(std::string_view name, KeyOwner owner,
                           std::span<const std::string_view> choices, int fallback) {
  return {name,     owner,  KeyKind::kChoice, 0, static_cast<int>(choices.size()) - 1,
          fallback, choices};
}
constexpr ConfigKey Text(std::string_view name, KeyOwner owner) {
  return {name, owner, KeyKind::kText, 0, 0, std::nullopt, {}};
}

}  // namespace config_rows

// In the order a new file lists them; a key's lines elsewhere in an older file stay where they are.
inline constexpr auto kConfigKeys = [] {
  using namespace config_rows;
  using enum KeyOwner;
  constexpr int kAny = std::numeric_limits<int>::max();
  constexpr int kFar = kMaxScreenCoordinate;
  constexpr int kMaxPer90 = RobotBodyLimits::kMaxPer90;
  constexpr int kMaxSpeed = RobotBodyLimits::kMaxSpeed;
  constexpr int kMaxMm = RobotBodyLimits::kMaxMm;
  return std::to_array<ConfigKey>({
      // The time into a pose whose line has none, in ms.
      Number("play.interval", kPlay, 0, kMaxPoseTimeMs, 500),
      // In-between frames: 0 off, any count on (older copies read the count of in-between poses);
      // on without the key, as in a new folder.
      Number("play.steps", kPlay, 0, kAny, 4),
      Choice("play.easing", kPlay, kEasingNames, 0),
      // After the last line, on from the first.
      Flag("play.loop", kPlay, false),
      // 1: an offset on one leg is matched by the opposite offset on the other. Older copies
      // read it as Mirror's direction alone; the body's signs mean the same.
      Flag("mirror.opposite", kRobot, false),
      // The robot's body, joint by joint: axis, sign, positions a quarter turn, top speed in
      // positions a second (0: none known). Where a joint is straight is the record's default
      // pose, not a key.
      Choice("robot.joint1.axis", kRobot, kJointAxisNames, 0),
      Choice("robot.joint1.sign", kRobot, kJointSignNames, 0),
      Number("robot.joint1.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint1.speed", kRobot, 0, kMaxSpeed, 0),
      Choice("robot.joint2.axis", kRobot, kJointAxisNames, 0),
      Choice("robot.joint2.sign", kRobot, kJointSignNames, 0),
      Number("robot.joint2.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint2.speed", kRobot, 0, kMaxSpeed, 0),
      Choice("robot.joint3.axis", kRobot, kJointAxisNames, 1),
      Choice("robot.joint3.sign", kRobot, kJointSignNames, 0),
      Number("robot.joint3.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint3.speed", kRobot, 0, kMaxSpeed, 0),
      Choice("robot.joint4.axis", kRobot, kJointAxisNames, 1),
      Choice("robot.joint4.sign", kRobot, kJointSignNames, 1),
      Number("robot.joint4.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint4.speed", kRobot, 0, kMaxSpeed, 0),
      Choice("robot.joint5.axis", kRobot, kJointAxisNames, 0),
      Choice("robot.joint5.sign", kRobot, kJointSignNames, 0),
      Number("robot.joint5.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint5.speed", kRobot, 0, kMaxSpeed, 0),
      Choice("robot.joint6.axis", kRobot, kJointAxisNames, 0),
      Choice("robot.joint6.sign", kRobot, kJointSignNames, 0),
      Number("robot.joint6.per90", kRobot, 1, kMaxPer90, 1200),
      Number("robot.joint6.speed", kRobot, 0, kMaxSpeed, 0),
      // Its sizes in mm and the masses of its parts in per cent.
      Number("robot.hip_width", kRobot, 0, kMaxMm, 60),
      Number("robot.thigh", kRobot, 1, kMaxMm, 50),
      Number("robot.shin", kRobot, 1, kMaxMm, 50),
      Number("robot.ankle_to_sole", kRobot, 0, kMaxMm, 25),
      Number("robot.sole_length", kRobot, 1, kMaxMm, 80),
      Number("robot.sole_width", kRobot, 1, kMaxMm, 45),
      Number("robot.body_height", kRobot, 0, kMaxMm, 60),
      Number("robot.mass.body", kRobot, 0, 100, 60),
      Number("robot.mass.thigh", kRobot, 0, 100, 8),
      Number("robot.mass.shin", kRobot, 0, 100, 8),
      Number("robot.mass.foot", kRobot, 0, 100, 4),
      // 1: Connect, and tarvik-cli play --soft-start, move from the pose last sent to the robot
      // (robot.last_sent, six positions) rather than jump to the first one.
      Flag("robot.soft_start", kRobot, false),
      Text("robot.last_sent", kRobot),
      // The Motion window's drawing area: its corner on the screen and its size, whatever frame
      // the system draws around it; nothing until it has been shown.
      Number("motion.left", kMotionWindow, -kFar, kFar, std::nullopt),
      Number("motion.top", kMotionWindow, -kFar, kFar, std::nullopt),
      Number("motion.width", kMotionWindow, kMinPlotWidth, kFar, std::nullopt),
      Number("motion.height", kMotionWindow, kMinPlotHeight, kFar, std::nullopt),
      // Open at the last exit: it opens again at the next start.
      Flag("motion.open", kMotionWindow, false),
      // The Robot window's, likewise.
      Number("robotview.left", kRobotWindow, -kFar, kFar, std::nullopt),
      Number("robotview.top", kRobotWindow, -kFar, kFar, std::nullopt),
      Number("robotview.width", kRobotWindow, kMinSceneWidth, kFar, std::nullopt),
      Number("robotview.height", kRobotWindow, kMinSceneHeight, kFar, std::nullopt),
      Flag("robotview.open", kRobotWindow, false),
      // A port typed as a device path, and the record's PortNumber it was stored with.
      Text("port", kPort),
      Number("port.number", kPort, 0, 255, std::nullopt),
      // A speed that is not in the list.
      Text("speed", kPort),
  });
}();

// The row of `name`, of kind `kind`; naming a key that has no such row stops the build.
consteval const ConfigKey& ConfigRow(std::string_view name, KeyKind kind) {
  for (const ConfigKey& key : kConfigKeys) {
    if (key.name == name) {
      if (key.kind != kind) {
        throw std::logic_error("config.txt key of another kind");
      }
      return key;
    }
  }
  throw std::logic_error("config.txt key without a row");
}

// A row as its kind, so that a flag is read as a flag.
template <KeyKind Kind>
struct KeyOf {
  consteval explicit KeyOf(std::string_view name) : row(&ConfigRow(name, Kind)) {}
  const ConfigKey* row;
};
using NumberKey = KeyOf<KeyKind::kNumber>;
using FlagKey = KeyOf<KeyKind::kFlag>;
using ChoiceKey = KeyOf<KeyKind::kChoice>;
using TextKey = KeyOf<KeyKind::kText>;

// The value when it counts, else nothing.
[[nodiscard]] std::optional<int> Find(const SideSettings& side, NumberKey key);
// The value when it counts, else the row's fallback.
[[nodiscard]] int Read(const SideSettings& side, NumberKey key);
[[nodiscard]] bool Read(const SideSettings& side, FlagKey key);
[[nodiscard]] std::string_view Read(const SideSettings& side, ChoiceKey key);
[[nodiscard]] std::optional<std::string> Read(const SideSettings& side, TextKey key);

void Write(SideSettings& side, NumberKey key, int value);
void Write(SideSettings& side, FlagKey key, bool value);
// A name that is not one of the row's choices leaves the line as it is.
void Write(SideSettings& side, ChoiceKey key, std::string_view value);
// Nothing takes the key's lines out.
void Write(SideSettings& side, TextKey key, const std::optional<std::string>& value);
void Write(SideSettings& side, NumberKey key, std::optional<int> value);

}  // namespace tarvik
