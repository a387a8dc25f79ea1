#pragma once
// How far each joint may go: its slider's range as calibrated. A play sends a number beyond it as
// the range's end, so that no frame asks a joint for more than calibration allowed.

#include <array>

#include "base/joints.h"
#include "link/frame.h"

namespace tarvik {

struct JointRange {
  int min = 400;
  int max = 2800;

  friend bool operator==(const JointRange&, const JointRange&) = default;
};

using JointRanges = std::array<JointRange, kJointCount>;

// Each joint pulled into its range; a range whose ends are crossed counts from its min up to the
// larger of the two.
Pose WithinRanges(const Pose& pose, const JointRanges& ranges);

}  // namespace tarvik
