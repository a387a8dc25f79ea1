// The robot's body as config.txt keeps it, and the default pose it stands straight in.

#include "motion/robot_body_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "motion/robot_scene.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// Checks that a RobotBody survives the trip through the keys of config.txt, and that the last sent
// pose does too. ReadRobotBody takes the keys plus a pose that supplies each joint's straight
// position; here that pose comes from the default settings, and elsewhere it is 1600 for every
// joint, which matches DefaultRobotBody. WriteRobotBody changes the SideSettings it is given, so
// the result depends on the keys already in it. Bad values must fall back without disturbing the
// rest, and a last sent pose is read whole or not at all.
Pose DesignDefault() { return StraightPose(DefaultSettings()); }

TEST(RobotBodySettings, OutOfTheBoxTheDefaultPoseStandsStraightOnBothSoles) {
  const RobotBody body = ReadRobotBody(SideSettings{}, DesignDefault());
  // Pins the numbers themselves, as the checks below compare the pose only with values derived
  // from it. It is an ASSERT because they mean little once the pose is another one.
  ASSERT_EQ(DesignDefault(), (Pose{664, 1428, 1414, 1407, 2070, 2178}));
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    EXPECT_EQ(body.joints.at(k).straight, DesignDefault().at(k));
    EXPECT_DOUBLE_EQ(JointAngleDegrees(body, k, DesignDefault().at(k)), 0.0);
  }
  // DefaultRobotBody stands straight at 1600, so its straight positions have to be replaced before
  // the two bodies can be equal in everything else.
  RobotBody usual = DefaultRobotBody();
  for (std::size_t k = 0; k < usual.joints.size(); ++k) {
    usual.joints.at(k).straight = DesignDefault().at(k);
  }
  EXPECT_EQ(body, usual) << "the key table's fallbacks are the default body";

  const RobotPlacement placed = PlaceRobot(body, DesignDefault());
  EXPECT_TRUE(placed.stands[0] && placed.stands[1]);
  EXPECT_NEAR(placed.bodyUp.z, 1.0, 1e-9);
  // Hip height with both legs straight: 50 mm thigh, 50 mm shin and 25 mm from ankle to sole.
  // Index 0 is the right hip and index 5 the left.
  EXPECT_NEAR(placed.joints[0].z, 125.0, 1e-9);
  EXPECT_NEAR(placed.joints[5].z, 125.0, 1e-9);
  EXPECT_FALSE(placed.balance.tips);
}

TEST(RobotBodySettings, AChangedBodyReadsBackAndTheDefaultOneWritesOnlyWhatOlderCopiesWrote) {
  SideSettings side;
  WriteRobotBody(DefaultRobotBody(), side);
  // A value equal to its default adds no key, with mirror.opposite as the one exception, which is
  // written even when it is off.
  EXPECT_EQ(side, SideSettings::Parse("mirror.opposite=0\r\n"));

  RobotBody body = DefaultRobotBody();
  // Indexes count from 0 and keys from 1, so joints[1] is stored under "robot.joint2".
  body.joints[1].axis = JointAxis::kRoll;
  body.joints[1].sign = -1;
  body.joints[1].positionsPer90 = 1000;
  body.joints[1].topSpeed = 900;
  body.thighMm = 70;
  body.soleWidthMm = 30;
  body.bodyMassPct = 50;
  body.mirrorOpposite = true;
  body.softStart = true;
  WriteRobotBody(body, side);
  EXPECT_EQ(ReadRobotBody(side, {1600, 1600, 1600, 1600, 1600, 1600}), body);
  EXPECT_EQ(side.Get("robot.joint2.axis"), "roll");
  EXPECT_EQ(side.Get("robot.joint2.sign"), "-1");
  EXPECT_EQ(side.Get("robot.joint2.speed"), "900");
  EXPECT_EQ(side.Get("robot.thigh"), "70");
  EXPECT_EQ(side.Get("robot.soft_start"), "1");
  EXPECT_EQ(side.Get("robot.shin"), std::nullopt) << "left at its default";

  // Set back to the default, a key that is there stays, with the default value.
  WriteRobotBody(DefaultRobotBody(), side);
  // The keys from the previous write are still in `side`. If writing skipped every default value,
  // the old thigh of 70 would stay and be read back, so an existing key has to be overwritten.
  EXPECT_EQ(ReadRobotBody(side, {1600, 1600, 1600, 1600, 1600, 1600}), DefaultRobotBody());
  EXPECT_EQ(side.Get("robot.thigh"), "50");
}

struct BadCase {
  const char* name;
  const char* text;
};

class BadBodyKey : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBodyKey, KeepsTheDefault) {
  const RobotBody body =
      ReadRobotBody(SideSettings::Parse(GetParam().text), {1600, 1600, 1600, 1600, 1600, 1600});
  // Comparing the whole body shows both that the bad value was refused and that it spilled into no
  // other field.
  EXPECT_EQ(body, DefaultRobotBody());
}

// Some rows sit just past a limit: a shin of 1001 mm is refused where 1000 is the longest, and a
// mass share of 101 where 100 is the whole. A quarter turn of 0 positions would leave no way to
// turn a position into an angle.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadBodyKey,
    ::testing::Values(BadCase{"AnAxisThatIsNone", "robot.joint3.axis=yaw\n"},
                      BadCase{"ASignThatIsNoSign", "robot.joint4.sign=2\nrobot.joint1.sign=+1\n"},
                      BadCase{"NoQuarterTurn", "robot.joint2.per90=0\n"},
                      BadCase{"ANegativeSpeed", "robot.joint6.speed=-5\n"},
                      BadCase{"AThighOfNothing", "robot.thigh=0\nrobot.shin=1001\n"},
                      BadCase{"MoreThanTheWhole", "robot.mass.body=101\n"},
                      BadCase{"NotANumber", "robot.sole_length=long\nmirror.opposite=yes\n"}),
    test::RowName());

struct LastSentCase {
  const char* name;
  const char* text;
  std::optional<Pose> pose;
};

class LastSent : public ::testing::TestWithParam<LastSentCase> {};

// Where a soft start begins: six positions or nothing, so that a damaged key never makes the
// robot leap from somewhere it is not.
TEST_P(LastSent, ReadsSixPositionsOrNothing) {
  // Both sides are optionals, so a row passes when both are empty or when both hold the same six
  // positions. A partly read pose would fail.
  EXPECT_EQ(ReadLastSent(SideSettings::Parse(GetParam().text)), GetParam().pose);
}

// The first number of the last row is larger than a 32-bit int can hold, and it has to give
// nothing rather than a wrapped or shortened position.
INSTANTIATE_TEST_SUITE_P(
    Keys, LastSent,
    ::testing::Values(
        LastSentCase{"SixPositions", "robot.last_sent=664, 1428, 1414, 1407, 2070, 2178\n",
                     Pose{664, 1428, 1414, 1407, 2070, 2178}},
        LastSentCase{"None", "", std::nullopt},
        LastSentCase{"Five", "robot.last_sent=664, 1428, 1414, 1407, 2070\n", std::nullopt},
        LastSentCase{"NotANumber", "robot.last_sent=664, 1428, x, 1407, 2070, 2178\n",
                     std::nullopt},
        LastSentCase{"BeyondAFrame", "robot.last_sent=99999999999, 1, 1, 1, 1, 1\n", std::nullopt}),
    test::RowName());

TEST(LastSent, WrittenAsItIsRead) {
  SideSettings side;
  const Pose pose{400, 3103, 1600, 1600, 1600, 1600};
  WriteLastSent(pose, side);
  // The stored form has a comma and a space between positions and no comma at the end, unlike the
  // lines of a motion.
  EXPECT_EQ(side.Get("robot.last_sent"), "400, 3103, 1600, 1600, 1600, 1600");
  EXPECT_EQ(ReadLastSent(side), pose);
}

}  // namespace
}  // namespace tarvik
