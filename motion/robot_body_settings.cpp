/*
 * Turns a RobotBody and the last sent pose into text keys of the side settings and back. The key
 * tables serve both the reader and the writer, so a new size needs a row there, not code in both.
 * The reader starts from DefaultRobotBody and overwrites its fields, and the writer compares
 * against the same defaults to decide which keys to store. Straight positions come in from the
 * caller and are not written back.
 */
#include "motion/robot_body_settings.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include <string>
#include <vector>

#include "base/error.h"
#include "motion/config_keys.h"
#include "store/pose_line.h"

namespace tarvik {
namespace {

// The key types fix how a value is stored: axis and sign as words from a list, the other two as
// numbers.
struct JointKeys {
  ChoiceKey axis;
  ChoiceKey sign;
  NumberKey per90;
  NumberKey speed;
};

// Indexed from 0 as the pose is, so robot.joint1 is row 0, the right hip. The rows must stay in
// joint order.
constexpr std::array<JointKeys, kJointCount> kJointKeys = {{
    {ChoiceKey("robot.joint1.axis"), ChoiceKey("robot.joint1.sign"),
     NumberKey("robot.joint1.per90"), NumberKey("robot.joint1.speed")},
    {ChoiceKey("robot.joint2.axis"), ChoiceKey("robot.joint2.sign"),
     NumberKey("robot.joint2.per90"), NumberKey("robot.joint2.speed")},
    {ChoiceKey("robot.joint3.axis"), ChoiceKey("robot.joint3.sign"),
     NumberKey("robot.joint3.per90"), NumberKey("robot.joint3.speed")},
    {ChoiceKey("robot.joint4.axis"), ChoiceKey("robot.joint4.sign"),
     NumberKey("robot.joint4.per90"), NumberKey("robot.joint4.speed")},
    {ChoiceKey("robot.joint5.axis"), ChoiceKey("robot.joint5.sign"),
     NumberKey("robot.joint5.per90"), NumberKey("robot.joint5.speed")},
    {ChoiceKey("robot.joint6.axis"), ChoiceKey("robot.joint6.sign"),
     NumberKey("robot.joint6.per90"), NumberKey("robot.joint6.speed")},
}};

constexpr NumberKey kHipWidth{"robot.hip_width"};
constexpr NumberKey kThigh{"robot.thigh"};
constexpr NumberKey kShin{"robot.shin"};
constexpr NumberKey kAnkleToSole{"robot.ankle_to_sole"};
constexpr NumberKey kSoleLength{"robot.sole_length"};
constexpr NumberKey kSoleWidth{"robot.sole_width"};
constexpr NumberKey kBodyHeight{"robot.body_height"};
constexpr NumberKey kBodyMass{"robot.mass.body"};
constexpr NumberKey kThighMass{"robot.mass.thigh"};
constexpr NumberKey kShinMass{"robot.mass.shin"};
constexpr NumberKey kFootMass{"robot.mass.foot"};
constexpr FlagKey kMirrorOpposite{"mirror.opposite"};
constexpr FlagKey kSoftStart{"robot.soft_start"};
constexpr TextKey kLastSent{"robot.last_sent"};

// The size fields with their keys, so reading and writing cannot list different ones.
constexpr std::array<std::pair<NumberKey, int RobotBody::*>, 11> kSizeKeys = {{
    {kHipWidth, &RobotBody::hipWidthMm},
    {kThigh, &RobotBody::thighMm},
    {kShin, &RobotBody::shinMm},
    {kAnkleToSole, &RobotBody::ankleToSoleMm},
    {kSoleLength, &RobotBody::soleLengthMm},
    {kSoleWidth, &RobotBody::soleWidthMm},
    {kBodyHeight, &RobotBody::bodyHeightMm},
    {kBodyMass, &RobotBody::bodyMassPct},
    {kThighMass, &RobotBody::thighMassPct},
    {kShinMass, &RobotBody::shinMassPct},
    {kFootMass, &RobotBody::footMassPct},
}};

// A key is written when it is there already or its value is not the default body's: a robot
// built as the default keeps a short config.txt.
template <typename Key, typename Value>
void WriteIfNeeded(SideSettings& side, Key key, const Value& value, const Value& fallback) {
  // A key already present is rewritten even when the value is back at the default, or the old
  // value would return at the next read. With 1000 stored for per90, a change back to 1200 is
  // written out; with no key there, 1200 leaves nothing.
  if (value != fallback || side.Get(key.row->name)) {
    Write(side, key, value);
  }
}

}  // namespace

RobotBody ReadRobotBody(const SideSettings& side, const Pose& straight) {
  RobotBody body = DefaultRobotBody();
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    JointBody& joint = body.joints.at(k);
    const JointKeys& keys = kJointKeys.at(k);
    // A word other than "roll" gives pitch, and on the next line a word other than "-1" gives +1.
    joint.axis = Read(side, keys.axis) == kJointAxisNames[1] ? JointAxis::kRoll : JointAxis::kPitch;
    joint.sign = Read(side, keys.sign) == kJointSignNames[1] ? -1 : 1;
    joint.positionsPer90 = Read(side, keys.per90);
    joint.topSpeed = Read(side, keys.speed);
    joint.straight = straight.at(k);
  }
  for (const auto& [key, field] : kSizeKeys) {
    body.*field = Read(side, key);
  }
  body.mirrorOpposite = Read(side, kMirrorOpposite);
  body.softStart = Read(side, kSoftStart);
  return body;
}

void WriteRobotBody(const RobotBody& body, SideSettings& side) {
  const RobotBody fallback = DefaultRobotBody();
  // Choice keys hold words, so the value and its default are both turned into names before they
  // are compared.
  const auto axisName = [](const JointBody& joint) {
    return kJointAxisNames.at(joint.axis == JointAxis::kRoll ? 1 : 0);
  };
  const auto signName = [](const JointBody& joint) {
    return kJointSignNames.at(joint.sign < 0 ? 1 : 0);
  };
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    const JointBody& joint = body.joints.at(k);
    // The default differs between joints: with no key there yet, a sign of 1 is left out for joint
    // 1 but written for joint 4, whose default is -1.
    const JointBody& usual = fallback.joints.at(k);
    const JointKeys& keys = kJointKeys.at(k);
    WriteIfNeeded(side, keys.axis, axisName(joint), axisName(usual));
    WriteIfNeeded(side, keys.sign, signName(joint), signName(usual));
    WriteIfNeeded(side, keys.per90, joint.positionsPer90, usual.positionsPer90);
    WriteIfNeeded(side, keys.speed, joint.topSpeed, usual.topSpeed);
  }
  for (const auto& [key, field] : kSizeKeys) {
    WriteIfNeeded(side, key, body.*field, fallback.*field);
  }
  // Always, as older copies wrote it.
  Write(side, kMirrorOpposite, body.mirrorOpposite);
  WriteIfNeeded(side, kSoftStart, body.softStart, fallback.softStart);
}

std::optional<Pose> ReadLastSent(const SideSettings& side) {
  const std::optional<std::string> text = Read(side, kLastSent);
  if (!text) {
    return std::nullopt;
  }
  std::vector<int> values;
  try {
    // WriteLastSent puts no comma after the sixth position, so one is added here before parsing.
    values = ParsePoseLine(*text + ",");
  } catch (const Error&) {
    return std::nullopt;
  }
  // Six positions a frame can carry, or nothing: a damaged key must not make the robot leap.
  if (values.size() != static_cast<std::size_t>(kJointCount)) {
    return std::nullopt;
  }
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    // One position out of range drops the whole pose, since a start pose needs all six joints. 0
    // and 65535 themselves still pass.
    if (values[k] < 0 || values[k] > kMaxLastSentPosition) {
      return std::nullopt;
    }
    pose.at(k) = values[k];
  }
  return pose;
}

void WriteLastSent(const Pose& pose, SideSettings& side) {
  std::string text;
  for (const int position : pose) {
    // The text is empty only before the first position, so commas fall between positions: 1600 and
    // 1500 become "1600, 1500".
    text += (text.empty() ? "" : ", ") + std::to_string(position);
  }
  Write(side, kLastSent, text);
}

Pose StraightPose(const TSettingsRecord& record) {
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    pose.at(k) = record.DefaultPose.at(k);
  }
  return pose;
}

}  // namespace tarvik
