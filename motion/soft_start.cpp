#include "motion/soft_start.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "motion/top_speed.h"

namespace tarvik {

int SoftStartMs(const RobotBody& body, const Pose& from, const Pose& to) {
  const std::int64_t ms = LeastMoveMs(body, from, to, kSoftStartSpeed);
  return static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
}

MoveTiming SoftStartTiming(const RobotBody& body, const Pose& from, const Pose& to, int baud) {
  return TimeMove(SoftStartMs(body, from, to), baud, true);
}

}  // namespace tarvik
