/*
 * Carries the robot's body between the panel and the setup dialog. The constructor fills the
 * fields by name, Chosen reads them back into a copy of the same body, and RobotSetup1Click takes
 * the result over as Body. Both directions share the field names and the codings of the choices,
 * so a change to one needs its counterpart in the other.
 */
#include "panel/robot_setup.h"

#include <optional>

#include "panel/main.h"

namespace tarvik {

RobotSetupForm::RobotSetupForm(const RobotBody& body) : DialogForm(kRobotSetupDialog), body_(body) {
  SetValue("HipWidth", body.hipWidthMm);
  SetValue("Thigh", body.thighMm);
  SetValue("Shin", body.shinMm);
  SetValue("AnkleToSole", body.ankleToSoleMm);
  SetValue("SoleLength", body.soleLengthMm);
  SetValue("SoleWidth", body.soleWidthMm);
  SetValue("BodyHeight", body.bodyHeightMm);
  SetValue("BodyMass", body.bodyMassPct);
  SetValue("ThighMass", body.thighMassPct);
  SetValue("ShinMass", body.shinMassPct);
  SetValue("FootMass", body.footMassPct);
  SetValue("MirrorOpposite", body.mirrorOpposite ? 1 : 0);
  SetValue("SoftStart", body.softStart ? 1 : 0);
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    const JointBody& joint = body.joints[k];
    const robot_setup::JointNames& names = robot_setup::kJoints[k];
    // The choices hold an index into kAxes and kSigns: roll is 1, and a sign of -1 is also stored
    // as 1, which Chosen turns back into -1.
    SetValue(names.axis, joint.axis == JointAxis::kRoll ? 1 : 0);
    SetValue(names.sign, joint.sign < 0 ? 1 : 0);
    SetValue(names.per90, joint.positionsPer90);
    SetValue(names.speed, joint.topSpeed);
  }
}

RobotBody RobotSetupForm::Chosen() const {
  // Starting from the kept body carries over what has no field.
  RobotBody body = body_;
  body.hipWidthMm = Value("HipWidth");
  body.thighMm = Value("Thigh");
  body.shinMm = Value("Shin");
  body.ankleToSoleMm = Value("AnkleToSole");
  body.soleLengthMm = Value("SoleLength");
  body.soleWidthMm = Value("SoleWidth");
  body.bodyHeightMm = Value("BodyHeight");
  body.bodyMassPct = Value("BodyMass");
  body.thighMassPct = Value("ThighMass");
  body.shinMassPct = Value("ShinMass");
  body.footMassPct = Value("FootMass");
  body.mirrorOpposite = Value("MirrorOpposite") != 0;
  body.softStart = Value("SoftStart") != 0;
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    JointBody& joint = body.joints[k];
    const robot_setup::JointNames& names = robot_setup::kJoints[k];
    joint.axis = Value(names.axis) == 1 ? JointAxis::kRoll : JointAxis::kPitch;
    joint.sign = Value(names.sign) == 1 ? -1 : 1;
    joint.positionsPer90 = Value(names.per90);
    joint.topSpeed = Value(names.speed);
  }
  return body;
}

void TForm1::RobotSetup1Click() {
  // No answer leaves Body as it was; a chosen one reaches "config.txt" only when the side settings
  // are next stored.
  if (const std::optional<RobotBody> chosen = frontEnd_.AskRobotBody(CurrentBody())) {
    Body = *chosen;
  }
}

}  // namespace tarvik
