/*
 * Lays out a robot pose as polygons, lines, circles and texts in pixels, once from the front and
 * once from the side. DescribeRobot has PlaceRobot work out the pose in mm, picks one scale for
 * both halves, then calls DrawView for each. DrawView projects points through a View and appends
 * to the scene's lists, so the order of its steps is the painting order within a list. The balance
 * result colours the soles and the weight marks and adds the warning text.
 */
#include "motion/robot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace tarvik {
namespace {

constexpr PlotColour kRightLeg{40, 90, 170};
constexpr PlotColour kLeftLeg{170, 70, 40};
constexpr PlotColour kBodyFill{215, 215, 208};
constexpr PlotColour kOutline{60, 60, 60};
constexpr PlotColour kSoleFill{190, 190, 182};
constexpr PlotColour kGround{120, 110, 90};
constexpr PlotColour kJointFill{255, 255, 255};
constexpr PlotColour kText{30, 30, 30};
constexpr PlotColour kWeight{30, 140, 60};
constexpr PlotColour kTipping{205, 30, 30};

constexpr int kTopBand = 22;  // the view names and "Tips over"
constexpr int kBelowGround = 18;
constexpr int kSideMargin = 8;
constexpr double kPlateMm = 5.0;  // how thick a sole is drawn

// Maps mm to pixels for one half of the picture: centreX is the column of across 0, groundY the
// row of height 0, and scale the pixels per mm.
struct View {
  RobotViewName name;
  int centreX;
  int groundY;
  double scale;

  // Height is subtracted because pixel rows count downwards. With scale 2, centreX 100 and groundY
  // 200, a front-view point at x 30, z 50 lands at (160, 100).
  [[nodiscard]] PlotPoint At(RobotPoint p) const {
    const double across = name == RobotViewName::kFront ? p.x : p.y;
    return {centreX + static_cast<int>(std::lround(across * scale)),
            groundY - static_cast<int>(std::lround(p.z * scale))};
  }
};

// The outline of a set of points as seen in a view.
std::vector<PlotPoint> Outline(const View& view, const std::vector<RobotPoint>& points) {
  std::vector<RobotPoint> flat;
  flat.reserve(points.size());
  for (const RobotPoint& p : points) {
    const PlotPoint at = view.At(p);
    // Screen y grows downwards; turning it keeps the hull anticlockwise on screen.
    flat.push_back({static_cast<double>(at.x), static_cast<double>(-at.y), 0});
  }
  std::vector<PlotPoint> outline;
  for (const RobotPoint& p : GroundHull(std::move(flat))) {
    outline.push_back({static_cast<int>(p.x), static_cast<int>(-p.y)});
  }
  return outline;
}

PlotPoint TextCentredAt(PlotPoint centre, std::size_t characters) {
  return {centre.x - static_cast<int>(characters) * kSceneCharWidth / 2, centre.y};
}

void DrawView(const RobotBody& body, const RobotPlacement& placed, const View& view, int left,
              int right, RobotScene& scene) {
  const PlotColour weightColour = placed.balance.tips ? kTipping : kWeight;
  // The body: a box as wide as the hips, half as deep, standing on the hip line.
  const RobotPoint hipMiddle = 0.5 * (placed.joints[0] + placed.joints[5]);
  const RobotPoint across = 0.5 * (placed.joints[5] - placed.joints[0]);
  // A quarter of the hip width each way: 60 mm gives 15 forward and 15 back, a box 30 deep.
  const RobotPoint depth = (body.hipWidthMm / 4.0) * placed.bodyForward;
  const RobotPoint top = static_cast<double>(body.bodyHeightMm) * placed.bodyUp;
  std::vector<RobotPoint> box;
  for (const RobotPoint& side : {hipMiddle - across, hipMiddle + across}) {
    for (const RobotPoint& end : {side - depth, side + depth}) {
      box.push_back(end);
      box.push_back(end + top);
    }
  }
  // The hull of the eight projected corners is the box's silhouette, however the body leans.
  scene.polygons.push_back({Outline(view, box), kBodyFill, kOutline});

  // Far leg first: seen from the robot's left in the side view, its right leg is behind.
  for (std::size_t leg = 0; leg < 2; ++leg) {
    std::vector<RobotPoint> plate;
    // The plate is thickened along the line from sole to ankle, so it tilts with the foot. With 25
    // mm from ankle to sole the factor is 5 / 25, a fifth of that line; the lower bound of 1
    // avoids dividing by 0.
    const RobotPoint lift = (kPlateMm / std::max(1.0, static_cast<double>(body.ankleToSoleMm))) *
                            (placed.joints.at(kLegJoints.at(leg)[2]) - placed.soleCentres.at(leg));
    for (const RobotPoint& c : placed.soleCorners.at(leg)) {
      plate.push_back(c);
      plate.push_back(c + lift);
    }
    scene.polygons.push_back({Outline(view, plate), kSoleFill,
                              placed.balance.tips && placed.stands.at(leg) ? kTipping : kOutline});
  }

  scene.lines.push_back(
      {{left + kSideMargin, view.groundY}, {right - kSideMargin, view.groundY}, kGround, 2});
  scene.lines.push_back({view.At(placed.joints[0]), view.At(placed.joints[5]), kOutline, 3});
  for (std::size_t leg = 0; leg < 2; ++leg) {
    const std::array<std::size_t, 3>& j = kLegJoints.at(leg);
    const PlotColour colour = leg == 0 ? kRightLeg : kLeftLeg;
    scene.lines.push_back(
        {view.At(placed.joints.at(j[0])), view.At(placed.joints.at(j[1])), colour, 3});
    scene.lines.push_back(
        {view.At(placed.joints.at(j[1])), view.At(placed.joints.at(j[2])), colour, 3});
    scene.lines.push_back(
        {view.At(placed.joints.at(j[2])), view.At(placed.soleCentres.at(leg)), colour, 3});
  }
  const RobotPoint ground = {placed.centreOfMass.x, placed.centreOfMass.y, 0};
  scene.lines.push_back({view.At(placed.centreOfMass), view.At(ground), weightColour, 1});

  // Circles grow with the scale within limits: scale 1 gives 7 pixels, 0.5 rounds to 4 and is
  // raised to 5, and 2 gives 14 and is cut to 12.
  const int radius = std::clamp(static_cast<int>(std::lround(view.scale * 7.0)), 5, 12);
  for (std::size_t leg = 0; leg < 2; ++leg) {
    for (const std::size_t joint : kLegJoints.at(leg)) {
      const PlotPoint at = view.At(placed.joints.at(joint));
      scene.circles.push_back({at, radius, kJointFill, leg == 0 ? kRightLeg : kLeftLeg, view.name,
                               static_cast<int>(joint) + 1});
      // Side on, a far leg's circle under one of the near leg's has its number beside it.
      const bool behind =
          view.name == RobotViewName::kSide && leg == 0 &&
          std::ranges::any_of(kLegJoints[1], [&](std::size_t near) {
            // Both offsets must be under one diameter. This is a box test, so it also catches
            // circles that come close diagonally without touching.
            const PlotPoint other = view.At(placed.joints.at(near));
            return std::abs(other.x - at.x) < 2 * radius && std::abs(other.y - at.y) < 2 * radius;
          });
      // With radius 7 the label starts 15 pixels left of the centre and, being 7 wide, ends one
      // pixel clear of the circle.
      const PlotPoint label =
          behind ? PlotPoint{at.x - radius - kSceneCharWidth - 1, at.y} : TextCentredAt(at, 1);
      scene.texts.push_back({label, std::to_string(joint + 1), kText});
    }
  }
  scene.circles.push_back(
      {view.At(placed.centreOfMass), 4, weightColour, weightColour, view.name, 0});
  scene.circles.push_back({view.At(ground), 3, weightColour, weightColour, view.name, 0});
  scene.texts.push_back({{left + kSideMargin, kTopBand / 2},
                         view.name == RobotViewName::kFront ? "Front" : "Side",
                         kText});
}

}  // namespace

RobotScene DescribeRobot(const RobotBody& body, const Pose& pose, int width, int height) {
  RobotScene scene;
  // A smaller request is raised, so a caller must size its picture by the scene's width and
  // height, not by what it asked for.
  scene.width = std::max(width, kMinSceneWidth);
  scene.height = std::max(height, kMinSceneHeight);
  const RobotPlacement placed = PlaceRobot(body, pose);
  scene.balance = placed.balance;

  // One scale for both views and every pose, so poses compare: the robot standing straight fits
  // the height, and a leg swung out level fits the width.
  const double tall =
      std::max(1, body.bodyHeightMm + body.thighMm + body.shinMm + body.ankleToSoleMm);
  const double reach =
      std::max({1.0, (body.hipWidthMm + body.soleWidthMm) / 2.0, body.soleLengthMm / 2.0,
                static_cast<double>(body.thighMm + body.shinMm)});
  const int half = scene.width / 2;
  // The tighter of height and width wins. For the default body at 400 by 300, height allows 252 /
  // 185 = 1.36 and width 184 / 200 = 0.92, so 0.92 is used. The minimum scene size keeps both
  // above 0.
  const double scale = std::min((scene.height - kTopBand - kBelowGround - kSideMargin) / tall,
                                (half - 2 * kSideMargin) / (2 * reach));
  const int groundY = scene.height - kBelowGround;
  DrawView(body, placed, {RobotViewName::kFront, half / 2, groundY, scale}, 0, half, scene);
  DrawView(body, placed, {RobotViewName::kSide, half + (scene.width - half) / 2, groundY, scale},
           half, scene.width, scene);
  if (placed.balance.tips) {
    const std::string tips = "Tips over";
    scene.texts.push_back(
        {{scene.width - kSideMargin - static_cast<int>(tips.size()) * kSceneCharWidth,
          kTopBand / 2},
         tips,
         kTipping});
  }
  return scene;
}

}  // namespace tarvik
