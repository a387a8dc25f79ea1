#pragma once
// A pose left for right: joint 1 trades places with 6, 2 with 5, 3 with 4. Each joint is turned as
// far from straight as its partner was, the way the mirror image of the partner's turn goes: a
// pitch the same way, a roll the other way. Which way a position turns a joint is the body's
// (motion/robot_body.h), so the mirrored pose is drawn as the mirror image of the pose; a robot
// whose two legs turn the other way round ("Mirror Opposite") takes each offset with its sign
// turned.

#include "link/frame.h"
#include "motion/robot_body.h"

namespace tarvik {

// Unclamped: each joint's range is its slider's to apply.
[[nodiscard]] Pose MirroredPose(const Pose& pose, const RobotBody& body);

}  // namespace tarvik
