// The robot's scene: both views of a pose in pixels, as every view of the robot draws them.

#include "motion/robot_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace tarvik {
namespace {

// Checks DescribeRobot, which turns a body, a pose and a picture size into circles, polygons,
// lines and texts in pixels, with the balance beside them. The tests build poses as offsets from
// straight and then search the scene by view, joint or text, so they do not depend on the order in
// which things are drawn. They cover what each view shows, the layout, the marks of a tipping
// pose, and the extremes of size, body and position. Each scene is made afresh, and no state
// passes from one test to the next.
constexpr int k30 = 400;  // 30 degrees of the default body
constexpr int k60 = 800;

Pose Straight() { return {1600, 1600, 1600, 1600, 1600, 1600}; }

Pose Offset(const Pose& offsets) {
  Pose pose = Straight();
  for (std::size_t i = 0; i < pose.size(); ++i) {
    pose.at(i) += offsets.at(i);
  }
  return pose;
}

// The joint's circle of a view.
std::optional<SceneCircle> JointCircle(const RobotScene& scene, RobotViewName view, int joint) {
  // Joints count from 1 here; a circle with joint 0 is the mark of the weight, so a search for 1
  // to kJointCount never returns it.
  const auto found = std::ranges::find_if(
      scene.circles, [&](const SceneCircle& c) { return c.view == view && c.joint == joint; });
  // The circle is copied out, so the result does not point into the scene. The end check comes
  // first because the end iterator must not be dereferenced.
  return found == scene.circles.end() ? std::nullopt : std::optional(*found);
}

TEST(RobotScene, AHipSwungAloneShowsInTheSideViewAndNotInTheFrontView) {
  const RobotBody body = DefaultRobotBody();
  const RobotScene straight = DescribeRobot(body, Straight(), 400, 300);
  const RobotScene swung = DescribeRobot(body, Offset({k30, 0, 0, 0, 0, 0}), 400, 300);
  for (int joint = 1; joint <= kJointCount; ++joint) {
    const auto before = JointCircle(straight, RobotViewName::kFront, joint);
    const auto after = JointCircle(swung, RobotViewName::kFront, joint);
    ASSERT_TRUE(before && after) << joint;
    // A forward swing runs along the line of sight of the front view, so no joint moves sideways
    // there. One pixel is allowed for rounding.
    EXPECT_NEAR(after->centre.x, before->centre.x, 1) << joint;
  }
  const auto kneeBefore = JointCircle(straight, RobotViewName::kSide, 2);
  const auto kneeAfter = JointCircle(swung, RobotViewName::kSide, 2);
  ASSERT_TRUE(kneeBefore && kneeAfter);
  // With the thigh 50 mm long, 30 degrees carries the knee 25 mm forward. The check asks for more
  // than 10 pixels to the right, which fixes both the direction and that the swing is plain to
  // see.
  EXPECT_GT(kneeAfter->centre.x - kneeBefore->centre.x, 10) << "the knee swings forward";
}

TEST(RobotScene, LaysBothViewsOutSideBySideWithTheSolesOnTheGroundLine) {
  const RobotScene scene = DescribeRobot(DefaultRobotBody(), Straight(), 400, 300);
  for (int joint = 1; joint <= kJointCount; ++joint) {
    const auto front = JointCircle(scene, RobotViewName::kFront, joint);
    const auto side = JointCircle(scene, RobotViewName::kSide, joint);
    ASSERT_TRUE(front && side) << joint;
    // The picture is 400 wide, so 200 is the border: the front view keeps to the left half and the
    // side view to the right.
    EXPECT_LT(front->centre.x, 200) << joint;
    EXPECT_GE(side->centre.x, 200) << joint;
    // Equal heights joint by joint mean that both views share one scale and one ground level.
    EXPECT_EQ(front->centre.y, side->centre.y) << joint;
    EXPECT_GT(front->centre.y, 22) << "below the view names";
  }
  // The right leg on the viewer's left, facing the robot.
  EXPECT_LT(JointCircle(scene, RobotViewName::kFront, 1)->centre.x,
            JointCircle(scene, RobotViewName::kFront, 6)->centre.x);
  int lowest = 0;
  for (const ScenePolygon& polygon : scene.polygons) {
    for (const PlotPoint& p : polygon.points) {
      // Pixel rows count downwards, so the lowest point on the picture is the one with the largest
      // y.
      lowest = std::max(lowest, p.y);
    }
  }
  EXPECT_LT(lowest, 300);
  const bool groundAtSoles = std::ranges::any_of(scene.lines, [&](const SceneLine& line) {
    // The line must be level with the lowest polygon point. The length is taken as end minus
    // start, so it also has to be drawn from left to right to pass.
    return line.from.y == lowest && line.to.y == lowest && line.to.x - line.from.x > 100;
  });
  EXPECT_TRUE(groundAtSoles);
  EXPECT_FALSE(scene.balance.tips);
  EXPECT_TRUE(
      std::ranges::none_of(scene.texts, [](const SceneText& t) { return t.text == "Tips over"; }));
}

TEST(RobotScene, DrawsAPoseThatTipsInRedWithItsName) {
  const RobotScene scene =
      DescribeRobot(DefaultRobotBody(), Offset({0, 0, 0, 0, -k60, k60}), 400, 300);
  // The pose lifts the left foot and leaves the weight outside the right sole. The text is looked
  // up by its exact wording, the same that must be absent when the robot stands straight.
  const auto tips =
      std::ranges::find_if(scene.texts, [](const SceneText& t) { return t.text == "Tips over"; });
  ASSERT_NE(tips, scene.texts.end());
  EXPECT_GT(tips->colour.red, 150);
  EXPECT_LT(tips->colour.green, 100);
  const auto weight =
      std::ranges::find_if(scene.circles, [](const SceneCircle& c) { return c.joint == 0; });
  ASSERT_NE(weight, scene.circles.end());
  EXPECT_GT(weight->fill.red, 150);
}

TEST(RobotScene, ASizeBelowTheSmallestIsTakenAsIt) {
  // Both sizes are too small, one of them negative, and each is raised to its own minimum. The
  // circles are then held to the raised size, which shows that the layout uses it too and does not
  // merely report it.
  const RobotScene scene = DescribeRobot(DefaultRobotBody(), Straight(), 10, -5);
  EXPECT_EQ(scene.width, kMinSceneWidth);
  EXPECT_EQ(scene.height, kMinSceneHeight);
  for (const SceneCircle& c : scene.circles) {
    EXPECT_GE(c.centre.x, 0);
    EXPECT_LT(c.centre.x, kMinSceneWidth);
    EXPECT_GE(c.centre.y, 0);
    EXPECT_LT(c.centre.y, kMinSceneHeight);
  }
}

// Any body the keys let through, in any pose a line can hold, lays out within reach of the picture.
TEST(RobotScene, EveryBodyTheKeysAllowDrawsNearThePicture) {
  // The lower end of each range: lengths that may not be 0 are 1, the others are 0, and the four
  // mass shares add up to nothing.
  RobotBody smallest = DefaultRobotBody();
  smallest.hipWidthMm = 0;
  smallest.thighMm = smallest.shinMm = smallest.soleLengthMm = smallest.soleWidthMm = 1;
  smallest.ankleToSoleMm = smallest.bodyHeightMm = 0;
  smallest.bodyMassPct = smallest.thighMassPct = smallest.shinMassPct = smallest.footMassPct = 0;
  RobotBody largest = DefaultRobotBody();
  largest.hipWidthMm = largest.thighMm = largest.shinMm = largest.ankleToSoleMm = 1000;
  largest.soleLengthMm = largest.soleWidthMm = largest.bodyHeightMm = 1000;
  for (JointBody& joint : largest.joints) {
    // One position is then a quarter turn, so 65535 lies 63935 quarter turns from straight at
    // 1600: the largest angles the keys can produce.
    joint.positionsPer90 = 1;
  }
  RobotBody lopsided = DefaultRobotBody();
  lopsided.hipWidthMm = 1000;
  lopsided.footMassPct = 100;
  for (const RobotBody& body : {smallest, largest, lopsided}) {
    // Three bodies in three poses make nine scenes. The last two poses hold positions far outside
    // a servo's travel, negative ones among them.
    for (const Pose& pose : {Straight(), Pose{0, 65535, 0, 65535, 0, 65535},
                             Pose{-40000, 3103, 400, 2800, 99999, -1}}) {
      const RobotScene scene = DescribeRobot(body, pose, 400, 300);
      for (const SceneCircle& c : scene.circles) {
        // The limits leave one whole picture of room on every side of the 400 by 300 one, so a
        // circle may fall outside it but not run off without bound.
        EXPECT_GT(c.centre.x, -400);
        EXPECT_LT(c.centre.x, 800);
        EXPECT_GT(c.centre.y, -300);
        EXPECT_LT(c.centre.y, 600);
      }
      EXPECT_GE(scene.balance.outsideMm, 0);
    }
  }
}

}  // namespace
}  // namespace tarvik
