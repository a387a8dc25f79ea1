#pragma once
// In-between poses on the way from one pose to the next, the same for every player of a list.

#include "link/frame.h"

namespace tarvik {

// The in-between pose `step` of `steps`: each joint moves by (to - from) * step / (steps + 1),
// rounded to the nearest integer with halves away from zero, so a move and its reverse pass
// through mirrored positions.
Pose InterpolatePose(const Pose& from, const Pose& to, int step, int steps);

}  // namespace tarvik
