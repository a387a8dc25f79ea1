#pragma once
// The robot standing in a pose: each joint and sole placed on the ground from the body's forward
// kinematics, its centre of mass, and whether that falls outside the soles that carry it. Static
// balance only: the pose held still, not the move into it.

#include <array>
#include <string>
#include <vector>

#include "link/frame.h"
#include "motion/motion_plot.h"
#include "motion/motion_timeline.h"
#include "motion/robot_body.h"

namespace tarvik {

// A point of the robot standing on the ground, in mm: x towards the robot's left, y forward, z
// up from the ground.
struct RobotPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline RobotPoint operator+(RobotPoint a, RobotPoint b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline RobotPoint operator-(RobotPoint a, RobotPoint b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline RobotPoint operator*(double k, RobotPoint a) { return {k * a.x, k * a.y, k * a.z}; }

// The convex hull of the points on the ground (their x and y), anticlockwise.
std::vector<RobotPoint> GroundHull(std::vector<RobotPoint> points);

// Where the weight falls against the soles that carry it.
struct RobotBalance {
  bool tips = false;
  // How far the centre of mass lies outside the support, in mm (0 when inside), and which
  // support it missed, for the user: "the left sole", "the right sole", "both soles".
  int outsideMm = 0;
  std::string support;
};

// The robot in a pose, stood on its lowest sole with the rest hanging from it: the sole that
// stands lies flat on the ground; the other stands too when it comes within kBothStandMm of it.
inline constexpr double kBothStandMm = 2.0;

struct RobotPlacement {
  std::array<RobotPoint, kJointCount> joints{};  // indexed as the pose
  // Per leg (0 right, 1 left): the middle of the sole and its four corners.
  std::array<RobotPoint, 2> soleCentres{};
  std::array<std::array<RobotPoint, 4>, 2> soleCorners{};
  std::array<bool, 2> stands{};
  // The body's own up and forward, as unit lengths.
  RobotPoint bodyUp{0, 0, 1};
  RobotPoint bodyForward{0, 1, 0};
  RobotPoint centreOfMass;
  // The support's outline on the ground, anticlockwise seen from above.
  std::vector<RobotPoint> support;
  RobotBalance balance;
};

RobotPlacement PlaceRobot(const RobotBody& body, const Pose& pose);

// The static balance of a pose alone, without a picture (tarvik-cli check, the Motion window).
RobotBalance BalanceOf(const RobotBody& body, const Pose& pose);

// Fills the plot's `tipping` with the column of every readable pose of `timeline` that tips over.
void MarkTipping(MotionPlot& plot, const MotionTimeline& timeline, const RobotBody& body);

}  // namespace tarvik
