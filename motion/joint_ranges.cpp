/*
 * Limits a pose joint by joint.
 */
#include "motion/joint_ranges.h"

#include <algorithm>
#include <cstddef>

namespace tarvik {

Pose WithinRanges(const Pose& pose, const JointRanges& ranges) {
  Pose within{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    const JointRange& range = ranges[k];
    // std::clamp needs its ends in order: crossed ends 900 and 400 leave only 900.
    within[k] = std::clamp(pose[k], range.min, std::max(range.min, range.max));
  }
  return within;
}

}  // namespace tarvik
