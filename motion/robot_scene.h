#pragma once
// The robot drawn in a pose: a front view and a side view side by side, in pixels of a picture of
// a given size, with no toolkit. The Qt and Win32 Robot windows, the virtual robot and
// tarvik-cli's SVG each draw this description with their own primitives, so every view of the
// robot agrees.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/joints.h"
#include "link/frame.h"
#include "motion/motion_plot.h"
#include "motion/robot_body.h"

namespace tarvik {

enum class RobotViewName { kFront, kSide };

struct SceneLine {
  PlotPoint from;
  PlotPoint to;
  PlotColour colour;
  int width = 1;
};

struct SceneCircle {
  PlotPoint centre;
  int radius = 0;
  PlotColour fill;
  PlotColour outline;
  RobotViewName view = RobotViewName::kFront;
  int joint = 0;  // 1..6 for a joint's circle, 0 for any other mark
};

struct ScenePolygon {
  std::vector<PlotPoint> points;
  PlotColour fill;
  PlotColour outline;
};

struct SceneText {
  PlotPoint at;  // the text's left end on its middle line
  std::string text;
  PlotColour colour;
};

// A point of the robot standing on the ground, in mm: x towards the robot's left, y forward, z
// up from the ground.
struct RobotPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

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

struct RobotScene {
  int width = 0;
  int height = 0;
  // Drawn in this order: polygons (the body, the soles), lines (ground lines, bones, the plumb
  // line of the weight), circles (joints, the centre of mass and its projection), texts (joint
  // numbers, view names, "Tips over"). The front view fills the left half, the side view (the
  // robot's front to the right) the right half.
  std::vector<ScenePolygon> polygons;
  std::vector<SceneLine> lines;
  std::vector<SceneCircle> circles;
  std::vector<SceneText> texts;
  RobotBalance balance;
};

// The smallest picture the scene lays out; a smaller size is taken as this.
inline constexpr int kMinSceneWidth = 200;
inline constexpr int kMinSceneHeight = 150;

// Texts are laid out for characters of about this many pixels.
inline constexpr int kSceneCharWidth = 7;

RobotScene DescribeRobot(const RobotBody& body, const Pose& pose, int width, int height);

// The static balance of a pose alone, without a picture (tarvik-cli check, the Motion window).
RobotBalance BalanceOf(const RobotBody& body, const Pose& pose);

// Fills the plot's `tipping` with the column of every readable pose of `timeline` that tips over.
void MarkTipping(MotionPlot& plot, const MotionTimeline& timeline, const RobotBody& body);

}  // namespace tarvik
