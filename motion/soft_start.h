#pragma once
// Soft start: the move with which a link first meets the robot, from the pose last sent to it to
// the pose wanted, so that the robot does not jump there. It is timed for the slowest joint at its
// top speed and made of a play's in-between frames at an even pace, so that no joint goes faster
// than its top speed: each frame stands within half a position of that pace.

#include <optional>

#include "link/frame.h"
#include "link/port_unit.h"
#include "motion/easing.h"
#include "motion/motion_timing.h"
#include "motion/robot_body.h"

namespace tarvik {

// The top speed, in positions a second, a soft start gives a joint without one of its own.
inline constexpr int kSoftStartSpeed = 1000;
inline constexpr Easing kSoftStartEasing = Easing::kLinear;

// The pose of the last frame `port` wrote in this run, read with `base`; nothing before the first.
std::optional<Pose> LastSentPose(const PortUnit& port, int base);

// The soft start's time in ms: what the slowest joint needs at its top speed (kSoftStartSpeed
// for a joint without one); 0 when the two poses are the same.
int SoftStartMs(const RobotBody& body, const Pose& from, const Pose& to);

// The soft start's frames at `baud`: the first, `from`, goes at once, then frames 1..frames of
// this timing, frame k being MovePose(from, to, k, frames, kSoftStartEasing); the last is `to`.
MoveTiming SoftStartTiming(const RobotBody& body, const Pose& from, const Pose& to, int baud);

}  // namespace tarvik
