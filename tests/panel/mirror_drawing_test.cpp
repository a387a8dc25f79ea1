// Mirror against the drawing: the mirrored pose is drawn as the pose's mirror image, out of the
// box and for a body whose joints turn otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "motion/robot_body_settings.h"
#include "motion/robot_scene.h"
#include "panel/mirror.h"
#include "store/settings_record.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Finds the centre of a joint's circle in one view, with joints counted from 1. A missing circle
// is reported with EXPECT_NE because the ASSERT macros cannot be used in a function that returns a
// value; the default point then lets the test run on.
PlotPoint JointAt(const RobotScene& scene, RobotViewName view, int joint) {
  const auto found = std::ranges::find_if(
      scene.circles, [&](const SceneCircle& c) { return c.view == view && c.joint == joint; });
  EXPECT_NE(found, scene.circles.end());
  return found == scene.circles.end() ? PlotPoint{} : found->centre;
}

RobotBody OutOfTheBox() { return ReadRobotBody(SideSettings{}, StraightPose(DefaultSettings())); }

// Joints turning the other way, a quarter turn in other numbers, the left leg mounted opposite.
RobotBody Rebuilt() {
  RobotBody body = OutOfTheBox();
  // The array counts from 0, so the changes below are to joints 1, 3, 4 and 5.
  body.joints[0].sign = -1;
  body.joints[2].positionsPer90 = 900;
  body.joints[3].positionsPer90 = 900;
  body.joints[4].positionsPer90 = 1500;
  body.mirrorOpposite = true;
  return body;
}

// The body is given as a function, so it is built when the test runs and not while the table of
// cases is being initialised.
struct MirrorCase {
  const char* name;
  RobotBody (*body)();
  Pose offsets;  // from straight
};

const MirrorCase kCases[] = {
    {"OneHip", &OutOfTheBox, {300, 0, 0, 0, 0, 0}},
    {"AStepForward", &OutOfTheBox, {250, -300, 0, 0, 120, -80}},
    {"WeightShiftedWithTheAnkles", &OutOfTheBox, {0, 0, -150, 150, 0, 0}},
    {"LeftFootLifted", &OutOfTheBox, {0, 0, 0, 0, -700, 700}},
    {"RebuiltOneHip", &Rebuilt, {300, 0, 0, 0, 0, 0}},
    {"RebuiltWeightShift", &Rebuilt, {0, 0, -120, -200, 0, 0}},
    {"RebuiltStep", &Rebuilt, {-250, 300, 40, 0, -120, 80}},
};

class MirrorDrawn : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorDrawn, AsTheMirrorImageWithinAPixel) {
  const RobotBody body = GetParam().body();
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    // Offsets are added to each joint's straight position, so the same case would still describe
    // the same lean if the defaults moved.
    pose.at(k) = body.joints.at(k).straight + GetParam().offsets.at(k);
  }
  const Pose mirrored = MirroredPose(pose, body);
  const RobotScene scene = DescribeRobot(body, pose, kWidth, kHeight);
  const RobotScene image = DescribeRobot(body, mirrored, kWidth, kHeight);
  // The front view fills the left half of the drawing, so its middle is at 400 / 2 / 2 = 100. A
  // joint drawn at x = 130 must appear at 2 * 100 - 130 = 70 in the mirror image.
  const int frontMiddle = kWidth / 2 / 2;
  for (int joint = 1; joint <= kJointCount; ++joint) {
    SCOPED_TRACE(joint);
    // Joints pair up from the two ends: 1 with 6, 2 with 5 and 3 with 4.
    const int partner = kJointCount + 1 - joint;
    const PlotPoint front = JointAt(scene, RobotViewName::kFront, joint);
    const PlotPoint frontImage = JointAt(image, RobotViewName::kFront, partner);
    // One pixel of difference is allowed for rounding, here and in the checks below.
    EXPECT_LE(std::abs(frontImage.x - (2 * frontMiddle - front.x)), 1);
    EXPECT_LE(std::abs(frontImage.y - front.y), 1);
    const PlotPoint side = JointAt(scene, RobotViewName::kSide, joint);
    const PlotPoint sideImage = JointAt(image, RobotViewName::kSide, partner);
    // Seen from the side, swapping left and right moves nothing forwards or back, so x is compared
    // directly and not reflected.
    EXPECT_LE(std::abs(sideImage.x - side.x), 1);
    EXPECT_LE(std::abs(sideImage.y - side.y), 1);
  }
  EXPECT_EQ(image.balance.tips, scene.balance.tips);
  // Unlike the drawing, the pose has to come back exactly, with no allowance for rounding.
  EXPECT_EQ(MirroredPose(mirrored, body), pose) << "twice gives the pose back";
}

INSTANTIATE_TEST_SUITE_P(Poses, MirrorDrawn, ::testing::ValuesIn(kCases), test::RowName());

}  // namespace
}  // namespace tarvik
