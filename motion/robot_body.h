#pragma once
// The robot's body, described as a URDF describes one, but only as far as a six-servo biped
// needs: which way each joint turns, how far a position turns it, where it is straight, how fast
// it may go, and how long and heavy each part of a leg is. Kept in "config.txt" as "robot.*" keys.
//
// Joints 1..3 are the right hip, knee and ankle, 4..6 the left ankle, knee and hip, so joint k
// and joint 7 - k are the same joint of the two legs.
//
// A joint's angle is sign * (position - straight) * 90 / positionsPer90 degrees. A pitch angle
// above 0 swings the part below the joint forward; a roll angle above 0 swings it towards the
// robot's left. So a joint's angle and its partner's are the mirror images of each other when
// the pitch angles are equal and the roll angles opposite.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/joints.h"
#include "link/frame.h"

namespace tarvik {

enum class JointAxis {
  kPitch,  // swings forward and back: seen in the side view
  kRoll,   // swings sideways: seen in the front view
};

// As "config.txt" names them, in the order of JointAxis; and a sign's +1 and -1.
inline constexpr std::array<std::string_view, 2> kJointAxisNames = {"pitch", "roll"};
inline constexpr std::array<std::string_view, 2> kJointSignNames = {"1", "-1"};

// What each field may hold, as the keys and Robot Setup take it.
struct RobotBodyLimits {
  static constexpr int kMaxPer90 = 100000;
  static constexpr int kMaxSpeed = 1000000;
  static constexpr int kMaxMm = 1000;
  static constexpr int kMaxMassPct = 100;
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
  int bodyHeightMm = 60;  // the hip line to the body's top; the body's weight sits halfway up
  // Masses in per cent of the whole robot; each leg has one thigh, shin and foot. They are
  // weighed against each other, so they need not add up to 100.
  int bodyMassPct = 60;
  int thighMassPct = 8;
  int shinMassPct = 8;
  int footMassPct = 4;
  // The left leg's joints are built to turn the other way round from what their signs say: an
  // offset on one leg is matched by the opposite offset on the other ("Mirror Opposite").
  bool mirrorOpposite = false;
  // How a link first meets the robot: on, it moves there from the pose last sent to it at no
  // joint's more than top speed (motion/soft_start.h), rather than jumping.
  bool softStart = false;
  friend bool operator==(const RobotBody&, const RobotBody&) = default;
};

// The usual six-servo hobby biped: hips and knees pitch, ankles roll, every joint straight at
// 1600; the servos of the two legs are mounted as mirror images, so equal offsets on both legs
// make a symmetric pose.
RobotBody DefaultRobotBody();

// The pose's indices of each leg's hip, knee and ankle: 0 the right leg, 1 the left.
inline constexpr std::array<std::array<std::size_t, 3>, 2> kLegJoints{{{0, 1, 2}, {5, 4, 3}}};

// Joint k's partner on the other leg: 0 <-> 5, 1 <-> 4, 2 <-> 3.
constexpr std::size_t PartnerOf(std::size_t joint) { return kJointCount - 1 - joint; }
constexpr bool OnLeftLeg(std::size_t joint) { return joint >= kJointCount / 2; }

// The sign the joint turns with, "Mirror Opposite" taken in.
int TurnSign(const RobotBody& body, std::size_t joint);
// The joint's angle from straight, in degrees, at `position`.
double JointAngleDegrees(const RobotBody& body, std::size_t joint, int position);
// The position at which the joint stands at `degrees` from straight, rounded.
int PositionAtDegrees(const RobotBody& body, std::size_t joint, double degrees);

}  // namespace tarvik
