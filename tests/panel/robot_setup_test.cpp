#include "panel/robot_setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "panel/main.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

// A body unlike the default in every field the dialog has.
RobotBody OddBody() {
  RobotBody body = DefaultRobotBody();
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    JointBody& joint = body.joints[k];
    joint.axis = joint.axis == JointAxis::kPitch ? JointAxis::kRoll : JointAxis::kPitch;
    joint.sign = -joint.sign;
    joint.positionsPer90 = 900 + static_cast<int>(k);
    joint.topSpeed = 3000 + static_cast<int>(k);
    joint.straight = 1500 + static_cast<int>(k);
  }
  body.hipWidthMm = 71;
  body.thighMm = 72;
  body.shinMm = 73;
  body.ankleToSoleMm = 24;
  body.soleLengthMm = 95;
  body.soleWidthMm = 51;
  body.bodyHeightMm = 66;
  body.bodyMassPct = 55;
  body.thighMassPct = 9;
  body.shinMassPct = 7;
  body.footMassPct = 6;
  body.mirrorOpposite = !body.mirrorOpposite;
  body.softStart = !body.softStart;
  return body;
}

// Every field shows the body, and gives it back as it was, where it stands straight included.
TEST(RobotSetupForm, GivesBackTheBodyItShows) {
  const RobotBody body = OddBody();
  const RobotSetupForm form(body);
  EXPECT_EQ(form.Chosen(), body);
  EXPECT_EQ(form.Value("Joint3Axis"), 0);  // the ankle, a roll by default, now a pitch
  EXPECT_EQ(form.Value("Joint1Sign"), 1);
  EXPECT_EQ(form.Value("Thigh"), 72);
}

struct RangeCase {
  const char* name;
  std::string_view field;
  int typed;
  int taken;
};

class RobotSetupRange : public ::testing::TestWithParam<RangeCase> {};

// A number is pulled into the range its config.txt key reads, so what the dialog takes is what
// the next start reads back.
TEST_P(RobotSetupRange, TakesWhatConfigTxtReadsBack) {
  RobotSetupForm form(DefaultRobotBody());
  form.SetValue(GetParam().field, GetParam().typed);
  EXPECT_EQ(form.Value(GetParam().field), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Body, RobotSetupRange,
    ::testing::Values(RangeCase{"NoThighOfNothing", "Thigh", 0, 1},
                      RangeCase{"NoHipWidthBeyondAMetre", "HipWidth", 5000, 1000},
                      RangeCase{"NoNegativeMass", "FootMass", -3, 0},
                      RangeCase{"NoQuarterTurnOfNoPositions", "Joint4Per90", 0, 1},
                      RangeCase{"NoSpeedBelowNone", "Joint6Speed", -1, 0}),
    test::RowName());

class RobotSetupTest : public test::PanelTest {};

// Offered the body as it stands, straight at the default pose; what OK gives is the body from
// then on and at the next start; Cancel changes nothing.
TEST_F(RobotSetupTest, OkKeepsTheBodyAndCancelDoesNot) {
  Start();
  const RobotBody before = form().CurrentBody();
  RobotBody chosen = before;
  chosen.thighMm = 90;
  chosen.joints[0].sign = -chosen.joints[0].sign;
  frontEnd().robotBodyAnswers = {chosen, std::nullopt};
  ASSERT_TRUE(Do([&] { form().Run(Command::RobotSetup); }));
  ASSERT_EQ(frontEnd().robotBodiesOffered.size(), 1U);
  EXPECT_EQ(frontEnd().robotBodiesOffered[0], before);
  EXPECT_EQ(form().CurrentBody(), chosen);
  ASSERT_TRUE(Do([&] { form().Run(Command::RobotSetup); }));
  EXPECT_EQ(form().CurrentBody(), chosen);

  ASSERT_TRUE(form().FormClose());
  EXPECT_EQ(LoadSideSettings(Folder()).Get("robot.thigh"), "90");
  Restart();
  EXPECT_EQ(form().CurrentBody(), chosen);
}

}  // namespace
}  // namespace tarvik
