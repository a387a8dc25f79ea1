#pragma once
// The robot drawn in a pose: a front view and a side view side by side, in pixels of a picture of
// a given size, with no toolkit. The Qt and Win32 Robot windows, the virtual robot and
// tarvik-cli's SVG each draw this description with their own primitives, so every view of the
// robot agrees. Where the robot stands and whether it tips is motion/robot_balance.h.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/joints.h"
#include "link/frame.h"
#include "motion/motion_plot.h"
#include "motion/robot_balance.h"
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

}  // namespace tarvik
