#include "motion/robot_scene.h"

#include <algorithm>

namespace tarvik {

RobotScene DescribeRobot(const RobotBody& body, const Pose& pose, int width, int height) {
  RobotScene scene;
  scene.width = std::max(width, kMinSceneWidth);
  scene.height = std::max(height, kMinSceneHeight);
  scene.balance = BalanceOf(body, pose);
  return scene;
}

RobotBalance BalanceOf(const RobotBody& /*body*/, const Pose& /*pose*/) { return {}; }

}  // namespace tarvik
