#pragma once
// What the "Robot Setup..." dialog offers and gives back, the same in every window: the robot's
// body (motion/robot_body.h) as fields (panel/dialog.h), each with the range its "config.txt"
// key takes, and the form that fills them from a body and reads the body back. Each window only
// draws the fields. Where each joint stands straight is not among them: it is the default pose,
// which calibration's "Def" sets.

#include <array>
#include <cstddef>
#include <string_view>

#include "motion/config_keys.h"
#include "motion/robot_body.h"
#include "panel/dialog.h"

namespace tarvik {

namespace robot_setup {

constexpr std::string_view kAxes[] = {"pitch (forward)", "roll (sideways)"};
constexpr std::string_view kSigns[] = {"+1", "-1"};

consteval DialogField Number(int id, std::string_view name, std::string_view caption,
                             std::string_view unit, std::string_view key) {
  const ConfigKey& row = ConfigRow(key, KeyKind::kNumber);
  return {.kind = FieldKind::kNumber,
          .id = id,
          .name = name,
          .caption = caption,
          .unit = unit,
          .min = row.min,
          .max = row.max};
}

constexpr DialogField Group(std::string_view caption, int column) {
  return {.kind = FieldKind::kGroup, .caption = caption, .column = column};
}

// One joint's frame, its fields' names, and the keys whose ranges its numbers take. The frame's
// access key is the joint's number: its four fields, alike in every frame, have none of their own.
struct JointNames {
  std::string_view group, axis, sign, per90, speed, per90Key, speedKey;
};

constexpr std::array<JointNames, kJointCount> kJoints = {{
    {"&1  Right hip", "Joint1Axis", "Joint1Sign", "Joint1Per90", "Joint1Speed",
     "robot.joint1.per90", "robot.joint1.speed"},
    {"&2  Right knee", "Joint2Axis", "Joint2Sign", "Joint2Per90", "Joint2Speed",
     "robot.joint2.per90", "robot.joint2.speed"},
    {"&3  Right ankle", "Joint3Axis", "Joint3Sign", "Joint3Per90", "Joint3Speed",
     "robot.joint3.per90", "robot.joint3.speed"},
    {"&4  Left ankle", "Joint4Axis", "Joint4Sign", "Joint4Per90", "Joint4Speed",
     "robot.joint4.per90", "robot.joint4.speed"},
    {"&5  Left knee", "Joint5Axis", "Joint5Sign", "Joint5Per90", "Joint5Speed",
     "robot.joint5.per90", "robot.joint5.speed"},
    {"&6  Left hip", "Joint6Axis", "Joint6Sign", "Joint6Per90", "Joint6Speed", "robot.joint6.per90",
     "robot.joint6.speed"},
}};

constexpr int kJointRows = 5;  // the group's frame and its four fields
// The sizes, the masses, Mirror Opposite and Soft start, each in its frame.
constexpr int kBodyRows = 17;

consteval std::array<DialogField, kBodyRows + kJointCount * kJointRows> Fields() {
  std::array<DialogField, kBodyRows + kJointCount * kJointRows> fields{};
  std::size_t at = 0;
  // The sizes and masses first, so that the field the dialog opens in is the hip width.
  fields[at++] = Group("&Sizes", 0);
  fields[at++] = Number(301, "HipWidth", "&Hip width", "mm", "robot.hip_width");
  fields[at++] = Number(302, "Thigh", "&Thigh", "mm", "robot.thigh");
  fields[at++] = Number(303, "Shin", "Shi&n", "mm", "robot.shin");
  fields[at++] = Number(304, "AnkleToSole", "An&kle to sole", "mm", "robot.ankle_to_sole");
  fields[at++] = Number(305, "SoleLength", "Sole &length", "mm", "robot.sole_length");
  fields[at++] = Number(306, "SoleWidth", "Sole &width", "mm", "robot.sole_width");
  fields[at++] = Number(307, "BodyHeight", "Body h&eight", "mm", "robot.body_height");
  fields[at++] = Group("&Masses, weighed against each other", 0);
  fields[at++] = Number(311, "BodyMass", "&Body", "%", "robot.mass.body");
  fields[at++] = Number(312, "ThighMass", "Each thi&gh", "%", "robot.mass.thigh");
  fields[at++] = Number(313, "ShinMass", "Each sh&in", "%", "robot.mass.shin");
  fields[at++] = Number(314, "FootMass", "Each &foot", "%", "robot.mass.foot");
  fields[at++] = Group("Mi&rror", 0);
  fields[at++] = {.kind = FieldKind::kCheck,
                  .id = 321,
                  .name = "MirrorOpposite",
                  .caption = "Mirror O&pposite"};
  fields[at++] = Group("&Jump-free Connect", 0);
  fields[at++] = {.kind = FieldKind::kCheck,
                  .id = 322,
                  .name = "SoftStart",
                  .caption = "Soft st&art: from the pose last sent"};
  for (std::size_t k = 0; k < kJoints.size(); ++k) {
    const JointNames& joint = kJoints[k];
    const int id = 331 + static_cast<int>(k) * 10;
    // Two joints a column, the right leg's beside the left leg's of the same kind.
    fields[at++] = Group(joint.group, 1 + static_cast<int>(k) / 2);
    fields[at++] = {.kind = FieldKind::kChoice,
                    .id = id,
                    .name = joint.axis,
                    .caption = "Axis",
                    .choices = kAxes};
    fields[at++] = {.kind = FieldKind::kChoice,
                    .id = id + 1,
                    .name = joint.sign,
                    .caption = "Sign",
                    .choices = kSigns};
    fields[at++] = Number(id + 2, joint.per90, "Quarter turn", "pos", joint.per90Key);
    fields[at++] = Number(id + 3, joint.speed, "Top speed", "pos/s", joint.speedKey);
  }
  return fields;
}

inline constexpr auto kFields = Fields();

}  // namespace robot_setup

inline constexpr DialogDescription kRobotSetupDialog{"RobotSetupDialog", "Robot Setup",
                                                     robot_setup::kFields};

// The dialog filled from `body`.
class RobotSetupForm final : public DialogForm {
 public:
  explicit RobotSetupForm(const RobotBody& body);
  // `body` as the fields hold it now; where its joints stand straight stays as it was.
  [[nodiscard]] RobotBody Chosen() const;

 private:
  RobotBody body_;
};

}  // namespace tarvik
