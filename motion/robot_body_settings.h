#pragma once
// The robot's body as "config.txt" keeps it (the "robot.*" and "mirror.opposite" rows of
// motion/config_keys.h). Where each joint is straight is no key: it is the record's default
// pose, the Def of calibration, since the design's default pose is the robot standing.

#include <optional>

#include "link/frame.h"
#include "motion/robot_body.h"
#include "store/settings_record.h"
#include "store/side_settings.h"

namespace tarvik {

// A key that is missing or does not hold a value in range keeps the default body's value. An
// older file's "mirror.opposite" reads as the body's "Mirror Opposite".
RobotBody ReadRobotBody(const SideSettings& side, const Pose& straight);
void WriteRobotBody(const RobotBody& body, SideSettings& side);

// The pose last sent to the robot, "robot.last_sent" as six positions "1600, 1600, ...": where
// a soft start begins. Nothing when the key is missing or does not hold six positions of
// 0..kMaxLastSentPosition.
inline constexpr int kMaxLastSentPosition = 65535;
std::optional<Pose> ReadLastSent(const SideSettings& side);
void WriteLastSent(const Pose& pose, SideSettings& side);

// The record's default pose: where the body stands straight.
Pose StraightPose(const TSettingsRecord& record);

}  // namespace tarvik
