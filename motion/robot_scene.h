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

// Where the weight falls against the soles that carry it.
struct RobotBalance {
  bool tips = false;
  // How far the centre of mass lies outside the support, in mm (0 when inside), and which
  // support it missed, for the user: "the left sole", "the right sole", "both soles".
  int outsideMm = 0;
  std::string support;
};

struct RobotScene {
  int width = 0;
  int height = 0;
  // Drawn in this order: polygons (soles, ground), lines (bones, ground line), circles (joints,
  // the centre of mass and its projection), texts (numbers, view names, "Tips over").
  std::vector<ScenePolygon> polygons;
  std::vector<SceneLine> lines;
  std::vector<SceneCircle> circles;
  std::vector<SceneText> texts;
  RobotBalance balance;
};

// The smallest picture the scene lays out; a smaller size is taken as this.
inline constexpr int kMinSceneWidth = 200;
inline constexpr int kMinSceneHeight = 150;

RobotScene DescribeRobot(const RobotBody& body, const Pose& pose, int width, int height);

// The static balance of a pose alone, without a picture (tarvik-cli check, the Motion window).
RobotBalance BalanceOf(const RobotBody& body, const Pose& pose);

}  // namespace tarvik
