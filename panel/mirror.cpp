/*
 * Reflects a pose into a fresh array, so no partner is overwritten before it is read.
 */
#include "panel/mirror.h"

#include <cstddef>

namespace tarvik {

Pose MirroredPose(const Pose& pose, const Pose& defaults, MirrorTurn turn) {
  Pose mirrored{};
  for (std::size_t i = 0; i < pose.size(); ++i) {
    const std::size_t partner = pose.size() - 1 - i;
    // Partner at 1500, default 1400: offset 100, negated for kOpposite.
    const int offset = pose[partner] - defaults[partner];
    mirrored[i] = defaults[i] + (turn == MirrorTurn::kSame ? offset : -offset);
  }
  return mirrored;
}

}  // namespace tarvik
