#pragma once
// The robot's body, described as a URDF describes one, but only as far as a six-servo biped
// needs: which way each joint turns, how far a position turns it, where it is straight, how fast
// it may go, and how long and heavy each part of a leg is. Kept in "config.txt" as "robot.*" keys.
//
// Joints 1..3 are the right hip, knee and ankle, 4..6 the left ankle, knee and hip, so joint k
// and joint 7 - k are the same joint of the two legs.

#include <array>

#include "base/joints.h"
#include "link/frame.h"

namespace tarvik {

enum class JointAxis {
  kPitch,  // swings forward and back: seen in the side view
  kRoll,   // swings sideways: seen in the front view
};

struct JointBody {
  JointAxis axis = JointAxis::kPitch;
  int sign = 1;               // +1 or -1: which way a larger position turns the joint
  int positionsPer90 = 1200;  // how many positions turn it a quarter turn
  int straight = 1600;        // the position at which the leg is straight there
  int topSpeed = 0;           // positions a second; 0: no limit known
  friend bool operator==(const JointBody&, const JointBody&) = default;
};

struct RobotBody {
  std::array<JointBody, kJointCount> joints{};
  // Sizes in mm.
  int hipWidthMm = 60;     // between the two hip joints
  int thighMm = 50;        // hip to knee
  int shinMm = 50;         // knee to ankle
  int ankleToSoleMm = 25;  // ankle joint to the sole's underside
  int soleLengthMm = 80;
  int soleWidthMm = 45;
  // Masses in per cent of the whole robot; each leg has one thigh, shin and foot.
  int bodyMassPct = 60;
  int thighMassPct = 8;
  int shinMassPct = 8;
  int footMassPct = 4;
  friend bool operator==(const RobotBody&, const RobotBody&) = default;
};

// The usual six-servo hobby biped: hips and knees pitch, ankles roll, every joint straight at
// 1600; signs such that a pose and its mirror are mirror images.
RobotBody DefaultRobotBody();

}  // namespace tarvik
