#pragma once
// The robot's joints: every pose, frame, slider row and stored record has one entry per joint.

namespace tarvik {

inline constexpr int kJointCount = 6;

}  // namespace tarvik
