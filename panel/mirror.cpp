/*
 * Goes through degrees because one position number may turn two bodies' joints differently; the
 * body converts the partner's angle into this joint's own position.
 */
#include "panel/mirror.h"

#include <cstddef>

namespace tarvik {

Pose MirroredPose(const Pose& pose, const RobotBody& body) {
  Pose mirrored{};
  for (std::size_t i = 0; i < pose.size(); ++i) {
    const std::size_t partner = PartnerOf(i);
    const double turned = JointAngleDegrees(body, partner, pose.at(partner));
    const bool roll = body.joints.at(partner).axis == JointAxis::kRoll;
    mirrored.at(i) = PositionAtDegrees(body, i, roll ? -turned : turned);
  }
  return mirrored;
}

}  // namespace tarvik
