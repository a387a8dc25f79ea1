#include "motion/top_speed.h"

#include <algorithm>
#include <cstdlib>

namespace tarvik {

std::int64_t NeededMs(std::int64_t distance, int speed) {
  if (speed <= 0) {
    return 0;
  }
  const std::int64_t positions = distance < 0 ? -distance : distance;
  return (positions * 1000 + speed - 1) / speed;
}

std::int64_t LeastMoveMs(const RobotBody& body, const Pose& from, const Pose& to,
                         int unknownSpeed) {
  std::int64_t least = 0;
  for (std::size_t k = 0; k < from.size(); ++k) {
    const int speed = body.joints[k].topSpeed > 0 ? body.joints[k].topSpeed : unknownSpeed;
    least = std::max(least, NeededMs(std::int64_t{to[k]} - from[k], speed));
  }
  return least;
}

std::vector<TooFastMove> TooFastJoints(const RobotBody& body, const Pose& from, const Pose& to,
                                       std::int64_t hasMs, int lower, int upper) {
  std::vector<TooFastMove> found;
  if (upper < lower) {
    return found;
  }
  for (std::size_t k = 0; k < from.size(); ++k) {
    const int start = std::clamp(from[k], lower, upper);
    const int end = std::clamp(to[k], lower, upper);
    const std::int64_t needMs = NeededMs(std::int64_t{end} - start, body.joints[k].topSpeed);
    if (needMs > hasMs) {
      found.push_back({0, k, needMs, hasMs});
    }
  }
  return found;
}

std::vector<TooFastMove> TooFastMoves(const MotionTimeline& timeline, const RobotBody& body,
                                      int lower, int upper) {
  std::vector<TooFastMove> found;
  const bool anyLimit =
      std::ranges::any_of(body.joints, [](const JointBody& joint) { return joint.topSpeed > 0; });
  if (!anyLimit) {
    return found;
  }
  const TimedPose* previous = nullptr;
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    const TimedPose& pose = timeline[i];
    if (!pose.readable) {
      continue;
    }
    if (previous != nullptr) {
      const std::int64_t hasMs = pose.atMs - (i == 0 ? 0 : timeline[i - 1].atMs);
      for (TooFastMove move :
           TooFastJoints(body, previous->positions, pose.positions, hasMs, lower, upper)) {
        move.line = i;
        found.push_back(move);
      }
    }
    previous = &pose;
  }
  return found;
}

std::string TooFastText(const TooFastMove& move, std::string_view jointName) {
  std::string text = "joint " + std::to_string(move.joint + 1);
  if (!jointName.empty()) {
    text += " (" + std::string(jointName) + ")";
  }
  return text + " needs " + std::to_string(move.needMs) + " ms at its top speed, has " +
         std::to_string(move.hasMs) + " ms";
}

}  // namespace tarvik
