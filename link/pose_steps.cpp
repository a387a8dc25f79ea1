/*
 * Works out each joint separately in whole numbers, from the two end poses.
 */
#include "link/pose_steps.h"

#include <cstddef>

namespace tarvik {

Pose InterpolatePose(const Pose& from, const Pose& to, int step, int steps) {
  const long long slices = static_cast<long long>(steps) + 1;
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    const long long scaled = (static_cast<long long>(to[k]) - from[k]) * step;
    // Half a divisor, signed like scaled, makes truncation round: 5 over 2 slices gives 12 / 4 =
    // 3, -5 gives -3.
    const long long rounded = (2 * scaled + (scaled >= 0 ? slices : -slices)) / (2 * slices);
    pose[k] = static_cast<int>(from[k] + rounded);
  }
  return pose;
}

}  // namespace tarvik
