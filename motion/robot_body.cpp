#include "motion/robot_body.h"

#include <cmath>

namespace tarvik {

RobotBody DefaultRobotBody() {
  RobotBody body;
  // Hips (1, 6) and knees (2, 5) pitch, ankles (3, 4) roll.
  body.joints[2].axis = JointAxis::kRoll;
  body.joints[3].axis = JointAxis::kRoll;
  // Mirror-mounted servos turn a pitch the same way on both legs and a roll the opposite way.
  body.joints[3].sign = -1;
  return body;
}

int TurnSign(const RobotBody& body, std::size_t joint) {
  const int sign = body.joints.at(joint).sign < 0 ? -1 : 1;
  return body.mirrorOpposite && OnLeftLeg(joint) ? -sign : sign;
}

double JointAngleDegrees(const RobotBody& body, std::size_t joint, int position) {
  const JointBody& j = body.joints.at(joint);
  const int per90 = j.positionsPer90 == 0 ? 1 : j.positionsPer90;
  return TurnSign(body, joint) * static_cast<double>(position - j.straight) * 90.0 / per90;
}

int PositionAtDegrees(const RobotBody& body, std::size_t joint, double degrees) {
  const JointBody& j = body.joints.at(joint);
  return j.straight +
         static_cast<int>(std::lround(TurnSign(body, joint) * degrees * j.positionsPer90 / 90.0));
}

}  // namespace tarvik
