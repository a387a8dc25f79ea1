// Where the robot stands in a pose and whether it tips: a table of poses, placed on the ground.

#include "motion/robot_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "store/pose_lines.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr double kNearMm = 0.5;

// The default body turns a joint 30 degrees every 400 positions from 1600.
constexpr int k30 = 400;
constexpr int k15 = 200;
constexpr int k60 = 800;

Pose Straight() { return {1600, 1600, 1600, 1600, 1600, 1600}; }

Pose Offset(const Pose& offsets) {
  Pose pose = Straight();
  for (std::size_t i = 0; i < pose.size(); ++i) {
    pose.at(i) += offsets.at(i);
  }
  return pose;
}

void ExpectNear(const RobotPoint& actual, const RobotPoint& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kNearMm) << what;
  EXPECT_NEAR(actual.y, expected.y, kNearMm) << what;
  EXPECT_NEAR(actual.z, expected.z, kNearMm) << what;
}

double Dot(const RobotPoint& a, const RobotPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// From `a` to `b` in the body's own frame: towards its left, forward, up.
RobotPoint InBody(const RobotPlacement& placed, const RobotPoint& a, const RobotPoint& b) {
  const RobotPoint v = {b.x - a.x, b.y - a.y, b.z - a.z};
  const RobotPoint& f = placed.bodyForward;
  const RobotPoint& u = placed.bodyUp;
  const RobotPoint left = {f.y * u.z - f.z * u.y, f.z * u.x - f.x * u.z, f.x * u.y - f.y * u.x};
  return {Dot(v, left), Dot(v, f), Dot(v, u)};
}

struct PoseCase {
  const char* name;
  Pose offsets;  // from straight, joints 1..6
  // In the body's frame.
  RobotPoint rightKneeFromHip;
  RobotPoint rightAnkleFromKnee;
  double rightHipHeight;
  double bodyLeansLeft;  // the x of the body's up
  const char* support;
  bool rightStands;
  bool leftStands;
  bool tips;
};

const double kSin30 = 0.5;
const double kCos30 = std::sqrt(3.0) / 2;
const double kSin15 = std::sin(15.0 * std::acos(-1.0) / 180.0);
const double kCos15 = std::cos(15.0 * std::acos(-1.0) / 180.0);

const PoseCase kPoseCases[] = {
    {.name = "Straight",
     .offsets = {0, 0, 0, 0, 0, 0},
     .rightKneeFromHip = {0, 0, -50},
     .rightAnkleFromKnee = {0, 0, -50},
     .rightHipHeight = 125,
     .bodyLeansLeft = 0,
     .support = "both soles",
     .rightStands = true,
     .leftStands = true,
     .tips = false},
    // The swung leg's heel reaches the ground, so the weight stays between the soles.
    {.name = "OneHipForward",
     .offsets = {k30, 0, 0, 0, 0, 0},
     .rightKneeFromHip = {0, 50 * kSin30, -50 * kCos30},
     .rightAnkleFromKnee = {0, 50 * kSin30, -50 * kCos30},
     .rightHipHeight = 125,
     .bodyLeansLeft = 0,
     .support = "both soles",
     .rightStands = true,
     .leftStands = true,
     .tips = false},
    // The bent leg's toe reaches below the other sole: it presses on the ground, standing too.
    {.name = "OneKneeBack",
     .offsets = {0, -k30, 0, 0, 0, 0},
     .rightKneeFromHip = {0, 0, -50},
     .rightAnkleFromKnee = {0, -50 * kSin30, -50 * kCos30},
     .rightHipHeight = 125,
     .bodyLeansLeft = 0,
     .support = "both soles",
     .rightStands = true,
     .leftStands = true,
     .tips = false},
    // Both ankles rolled the same way lean the body over the right sole and lift the left.
    {.name = "WeightOverTheRightAnkle",
     .offsets = {0, 0, -k15, k15, 0, 0},
     .rightKneeFromHip = {0, 0, -50},
     .rightAnkleFromKnee = {0, 0, -50},
     .rightHipHeight = 25 + 100 * kCos15,
     .bodyLeansLeft = -kSin15,
     .support = "the right sole",
     .rightStands = true,
     .leftStands = false,
     .tips = false},
    {.name = "WeightTooFarOverTheRightAnkle",
     .offsets = {0, 0, -k60, k60, 0, 0},
     .rightKneeFromHip = {0, 0, -50},
     .rightAnkleFromKnee = {0, 0, -50},
     .rightHipHeight = 25 + 100 * kSin30,
     .bodyLeansLeft = -kCos30,
     .support = "the right sole",
     .rightStands = true,
     .leftStands = false,
     .tips = true},
    // The left foot lifted level, forward: the body stays over neither sole.
    {.name = "LeftFootLifted",
     .offsets = {0, 0, 0, 0, -k60, k60},
     .rightKneeFromHip = {0, 0, -50},
     .rightAnkleFromKnee = {0, 0, -50},
     .rightHipHeight = 125,
     .bodyLeansLeft = 0,
     .support = "the right sole",
     .rightStands = true,
     .leftStands = false,
     .tips = true},
};

class PlacedPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PlacedPose, StandsOnItsLowestSoleWithTheBodyHangingFromIt) {
  const PoseCase& row = GetParam();
  const RobotPlacement placed = PlaceRobot(DefaultRobotBody(), Offset(row.offsets));
  ExpectNear(InBody(placed, placed.joints[0], placed.joints[1]), row.rightKneeFromHip,
             "knee from hip");
  ExpectNear(InBody(placed, placed.joints[1], placed.joints[2]), row.rightAnkleFromKnee,
             "ankle from knee");
  EXPECT_NEAR(placed.joints[0].z, row.rightHipHeight, kNearMm);
  EXPECT_EQ(placed.stands[0], row.rightStands);
  EXPECT_EQ(placed.stands[1], row.leftStands);
  EXPECT_NEAR(placed.bodyUp.x, row.bodyLeansLeft, 0.001);
  // One sole lies flat on the ground; the other is not above it unless it is lifted.
  const std::size_t flat =
      std::abs(placed.soleCorners[0][0].z) < 1e-9 && std::abs(placed.soleCorners[0][2].z) < 1e-9
          ? 0
          : 1;
  for (const RobotPoint& corner : placed.soleCorners.at(flat)) {
    EXPECT_NEAR(corner.z, 0.0, 1e-9);
  }
  double otherLowest = placed.soleCorners.at(1 - flat)[0].z;
  for (const RobotPoint& corner : placed.soleCorners.at(1 - flat)) {
    otherLowest = std::min(otherLowest, corner.z);
  }
  EXPECT_EQ(otherLowest <= kBothStandMm, placed.stands.at(1 - flat));
  EXPECT_EQ(placed.balance.tips, row.tips);
  EXPECT_EQ(placed.balance.support, row.support);
  EXPECT_EQ(placed.balance.outsideMm > 0, row.tips);
}

INSTANTIATE_TEST_SUITE_P(Poses, PlacedPose, ::testing::ValuesIn(kPoseCases), test::RowName());

TEST(Balance, SaysHowFarTheWeightFallsOutsideTheSoleThatStands) {
  // The left foot lifted: the weight stays over the middle, 7.5 mm beside the right sole's edge
  // (hips 60 mm apart, soles 45 mm wide), less the lifted leg's pull to the left: none.
  const RobotBalance balance = BalanceOf(DefaultRobotBody(), Offset({0, 0, 0, 0, -k60, k60}));
  EXPECT_TRUE(balance.tips);
  EXPECT_EQ(balance.outsideMm, 8);
  EXPECT_EQ(balance.support, "the right sole");
}

// The Motion window's marks: the column of each pose that tips over, none for an unreadable line.
TEST(MotionPlot, MarksThePosesThatTipOver) {
  PoseLines lines;
  lines.push_back("1600, 1600, 1600, 1600, 1600, 1600,");
  lines.push_back("1600, 1600, 1600, 1600, 800, 2400,");
  lines.push_back("1600, 1600,");
  lines.push_back("1600, 1600, 1600, 1600, 1600, 1600,");
  lines.push_back("1600, 1600, 1600, 1600, 800, 2400, 1000,");
  const MotionTimeline timeline(lines, 500);
  MotionPlot plot = DescribeMotion(timeline, PlotFrame{});
  EXPECT_TRUE(plot.tipping.empty()) << "not marked until asked";
  MarkTipping(plot, timeline, DefaultRobotBody());
  EXPECT_EQ(plot.tipping, (std::vector<int>{plot.TimeX(1000), plot.TimeX(3000)}));
  MarkTipping(plot, timeline, DefaultRobotBody());
  EXPECT_EQ(plot.tipping.size(), 2U) << "marked again, not added to";
}

}  // namespace
}  // namespace tarvik
