#include "motion/robot_body.h"

namespace tarvik {

RobotBody DefaultRobotBody() {
  RobotBody body;
  // Hips (1, 6) and knees (2, 5) pitch, ankles (3, 4) roll.
  body.joints[2].axis = JointAxis::kRoll;
  body.joints[3].axis = JointAxis::kRoll;
  return body;
}

}  // namespace tarvik
