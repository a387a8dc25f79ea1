// Calibration mode: Min, Max, Def, Res, and the checks of the two limit fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using Lines = std::vector<std::string>;

// Each test starts its panel with -k. The limit fields are filled through SetText alone, which
// does not run their check, so a test decides itself whether and when FocusLeave does.
class Calibration : public PanelTest {
 protected:
  void SetUp() override { Start({"-k"}); }
  void SetLimitFields(const char* lower, const char* upper) {
    ASSERT_TRUE(Do([&] {
      form().Limits.lower.SetText(lower);
      form().Limits.upper.SetText(upper);
    }));
  }
};

TEST_F(Calibration, MinNarrowsTheRangeForThisAndTheNextRun) {
  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(900); }));
  ASSERT_TRUE(Do([&] { form().Joint(1).Min.Click(); }));
  EXPECT_EQ(form().Joint(1).TrackBar.Min(), 900);
  EXPECT_EQ(form().Joint(1).TrackBar.Max(), 2800);

  ASSERT_TRUE(Do([&] { form().Press(Command::Exit); }));
  // If the new range lived only in the first run, joint 1 would come back here as 400..2800.
  Restart({"-k"});
  EXPECT_EQ(form().Joint(1).TrackBar.Min(), 900);
  EXPECT_EQ(form().Joint(1).TrackBar.Max(), 2800);
}

// Equal limits are a valid range: Max gives 400..1500, Min then gives 1500..1500, and the last
// move to 2000 is clamped to 1500.
TEST_F(Calibration, MaxThenMinAtOnePositionPinsTheSlider) {
  ASSERT_TRUE(Do([&] {
    form().Joint(3).TrackBar.SetPosition(1500);
    form().Joint(3).Max.Click();
    form().Joint(3).Min.Click();
    form().Joint(3).TrackBar.SetPosition(2000);
  }));
  EXPECT_EQ(form().Joint(3).TrackBar.Min(), 1500);
  EXPECT_EQ(form().Joint(3).TrackBar.Max(), 1500);
  EXPECT_EQ(form().Joint(3).TrackBar.Position(), 1500);
}

TEST_F(Calibration, DefChangesTheDefaultPoseInMemoryOnly) {
  const std::string configBefore = test::ReadBytes(Folder() / "config.dt");
  ASSERT_TRUE(Do([&] {
    form().Joint(2).TrackBar.SetPosition(1500);
    form().Joint(2).Def.Click();
  }));
  EXPECT_EQ(test::ReadBytes(Folder() / "config.dt"), configBefore);

  // Def put 1500 into the pose that Default moves to; the other five joints go to their loaded
  // defaults.
  ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  EXPECT_EQ(Positions(), (Pose{664, 1500, 1414, 1407, 2070, 2178}));
}

struct ResCase {
  const char* name;
  int sliderMax;  // before Res
  const char* lower;
  const char* upper;
  // Joint 4 after the click. In a row with an error, `mid` is the position it already had, 700.
  int min, max, mid;
  const char* error;  // empty: none
};

class Res : public Calibration, public ::testing::WithParamInterface<ResCase> {};

// Res takes the lower field as Min, then the upper as Max, then centres at (upper - lower) div 2 +
// lower, worked out from the fields and not from the range the slider ends up with. In
// MinAboveTheOldMaxIgnored the slider stands at 400..2800, yet the centre is 1300 div 2 + 1500 =
// 2150. A field that cannot be read stops it midway: UpperFieldEmpty keeps the new Min 500 while
// Max, position and default pose stay.
TEST_P(Res, SetsTheRangeFromTheFieldsAndCentresTheJoint) {
  const ResCase& c = GetParam();
  ASSERT_TRUE(Do([&] {
    // The old Max decides whether the row's lower value can become Min. 700 fits even the
    // narrowest range, 400..1000, and is the centre of no successful row, so a joint that failed
    // to move would show.
    form().Joint(4).TrackBar.SetMax(c.sliderMax);
    form().Joint(4).TrackBar.SetPosition(700);
  }));
  SetLimitFields(c.lower, c.upper);

  // Not asserted, because the row with an empty field is meant to fail; its error is compared
  // below.
  Do([&] { form().Joint(4).Res.Click(); });

  EXPECT_EQ(form().Joint(4).TrackBar.Min(), c.min);
  EXPECT_EQ(form().Joint(4).TrackBar.Max(), c.max);
  EXPECT_EQ(form().Joint(4).TrackBar.Position(), c.mid);
  // A successful Res makes the centre the joint's default as well. Index 3 is joint 4, and 1407
  // its loaded default.
  EXPECT_EQ(form().Settings.DefaultPose[3], c.error[0] == 0 ? c.mid : 1407);
  if (c.error[0] == 0) {
    EXPECT_EQ(form().Joint(4).Value.Text(), std::to_string(c.mid));
    EXPECT_TRUE(TakeErrors().empty());
  } else {
    EXPECT_EQ(TakeErrors(), Lines{c.error});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Res,
    ::testing::Values(ResCase{"FullRange", 2800, "400", "2800", 400, 2800, 1600, ""},
                      // 2399 div 2 = 1199, and 1199 + 401 is 1600 again.
                      ResCase{"OddSpan", 2800, "401", "2800", 401, 2800, 1600, ""},
                      // The new Min 1500 lies above the old Max 1000 and is ignored.
                      ResCase{"MinAboveTheOldMaxIgnored", 1000, "1500", "2800", 400, 2800, 2150,
                              ""},
                      // The fields are not checked first: the calibration buttons take no focus.
                      ResCase{"UncheckedUpperField", 2800, "400", "5000", 400, 5000, 2700, ""},
                      ResCase{"UpperFieldEmpty", 2800, "500", "", 500, 2800, 700,
                              "'' is not a valid integer value"}),
    test::RowName());

struct LimitCase {
  const char* name;
  int field;  // 15 or 16: the one the focus leaves
  const char* lower;
  const char* upper;
  const char* lowerAfter;
  const char* upperAfter;
  const char* error;  // empty: none
};

class LimitFieldCheck : public Calibration, public ::testing::WithParamInterface<LimitCase> {};

// The field being left goes back to its loaded limit, 400 or 2800, when it is empty, above 3000,
// on the wrong side of the other, or when upper - lower reaches 2704. UpperAbove3000Reset isolates
// the 3000 bound, as its span is only 2601. If the other field is empty the comparison cannot be
// made: the error is reported and both texts stay.
TEST_P(LimitFieldCheck, ResetsAFailingFieldToTheLoadedLimit) {
  const LimitCase& c = GetParam();
  SetLimitFields(c.lower, c.upper);
  Field& left = c.field == 15 ? form().Limits.lower : form().Limits.upper;

  Do([&] { left.FocusLeave(); });

  EXPECT_EQ(form().Limits.lower.Text(), c.lowerAfter);
  EXPECT_EQ(form().Limits.upper.Text(), c.upperAfter);
  const Lines errors = TakeErrors();
  if (c.error[0] == 0) {
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    EXPECT_EQ(errors, Lines{c.error});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Leave, LimitFieldCheck,
    ::testing::Values(
        LimitCase{"LowerSpanOf2704Reset", 15, "100", "2804", "400", "2804", ""},
        LimitCase{"LowerSpanOf2703Stays", 15, "100", "2803", "100", "2803", ""},
        LimitCase{"LowerAbove3000Reset", 15, "3500", "2800", "400", "2800", ""},
        LimitCase{"LowerEmptyReset", 15, "", "2800", "400", "2800", ""},
        LimitCase{"LowerAboveUpperReset", 15, "2000", "1500", "400", "1500", ""},
        LimitCase{"LowerWithUpperEmpty", 15, "500", "", "500", "",
                  "'' is not a valid integer value"},
        LimitCase{"UpperAbove3000Reset", 16, "400", "3001", "400", "2800", ""},
        LimitCase{"UpperEmptyReset", 16, "400", "", "400", "2800", ""},
        // The span is tested before the reset, not after it: 2800 - 0 is left standing.
        LimitCase{"UpperSpanTooWideReset", 16, "0", "2704", "0", "2800", ""},
        LimitCase{"UpperBelowLowerReset", 16, "2000", "1500", "2000", "2800", ""},
        LimitCase{"UpperWithLowerEmpty", 16, "", "2000", "", "2000",
                  "'' is not a valid integer value"}),
    test::RowName());

// A frame carries two letters for each joint, the position minus the base written in base 52 with
// capitals before small letters: 1200 = 23 * 52 + 4 is "XE", and 600 = 11 * 52 + 28 is "Lc".
TEST_F(Calibration, ChangedLimitsTakeEffectForTypingAndTheFrameOnlyAfterRestart) {
  Connect();
  SetLimitFields("300", "2800");
  ASSERT_TRUE(Do([&] {
    // The span 2800 - 300 = 2500 passes the check, so 300 stays in the field to be stored at Exit.
    form().Limits.lower.FocusLeave();
    form().Joint(1).TrackBar.SetPosition(1000);
    form().Timer1.Tick();
  }));
  // The base is still 400: 1000 is offset 600, "Lc".
  EXPECT_EQ(line().Received(), "LcXEXEXEXEXE@");
  // The limits in use are still 400..2800, so 350 is refused outright and not clamped to 400.
  TypeOver(form().Joint(2).Value, "350");
  EXPECT_EQ(form().Joint(2).TrackBar.Position(), 1600);

  ASSERT_TRUE(Do([&] { form().Press(Command::Exit); }));
  Restart({"-k"});
  Connect();
  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  // With base 300 the stored position 1000 is offset 700 = 13 * 52 + 24, "NY", and 1600 is 1300 =
  // 25 * 52, "ZA".
  EXPECT_EQ(line().Received(), "NYZAZAZAZAZA@");
  // 350 is now within the limits; the slider's own range stops it at 400.
  TypeOver(form().Joint(2).Value, "350");
  EXPECT_EQ(form().Joint(2).TrackBar.Position(), 400);
  EXPECT_EQ(form().Joint(2).Value.Text(), "400");
  // A failing limit field goes back to what this run loaded.
  SetLimitFields("3500", "2800");
  ASSERT_TRUE(Do([&] { form().Limits.lower.FocusLeave(); }));
  EXPECT_EQ(form().Limits.lower.Text(), "300");
}

// Exit copies the fields before it writes, so a failed write leaves 300 and 2900 copied while the
// program runs on. Frame base, typing check and field reset must all still use 400 and 2800.
TEST_F(Calibration, AnExitThatFailsAfterCopyingLeavesTheLimitsInUseAlone) {
  Connect();
  std::filesystem::remove(Folder() / "config.dt");
  // A folder under the file's name makes the write fail.
  std::filesystem::create_directory(Folder() / "config.dt");
  SetLimitFields("300", "2900");
  EXPECT_FALSE(Do([&] { form().Press(Command::Exit); }));
  ASSERT_EQ(TakeErrors().size(), 1U);

  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  // Every joint is at 1600; a base of 300 would have given "ZA" instead of "XE".
  EXPECT_EQ(line().Received(), "XEXEXEXEXEXE@");
  TypeOver(form().Joint(2).Value, "2850");
  // Had 2900 become the limit, 2850 would have been accepted and the slider clamped to 2800.
  EXPECT_EQ(form().Joint(2).TrackBar.Position(), 1600);
  SetLimitFields("", "2900");
  ASSERT_TRUE(Do([&] { form().Limits.lower.FocusLeave(); }));
  SetLimitFields("400", "");
  ASSERT_TRUE(Do([&] { form().Limits.upper.FocusLeave(); }));
  // Each field was emptied to force its reset, which would show 300 or 2900 if the copied values
  // were used.
  EXPECT_EQ(form().Limits.lower.Text(), "400");
  EXPECT_EQ(form().Limits.upper.Text(), "2800");
}

// What the tooltips say: each slider its range, and the lower limit what it does to the frame.
TEST_F(Calibration, HintsGiveTheRangesAndTheFramesBase) {
  EXPECT_EQ(form().Joint(1).TrackBar.Hint(), "400..2800");
  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(900); }));
  ASSERT_TRUE(Do([&] { form().Joint(1).Min.Click(); }));
  EXPECT_EQ(form().Joint(1).TrackBar.Hint(), "900..2800");

  Field& lower = form().Limits.lower;
  EXPECT_EQ(lower.Hint(), "0..3000");
  EXPECT_EQ(form().Link.port.Hint(), "Frames are sent with base 400, the lower limit at start");
  TypeOver(lower, "1000");
  const std::string notice =
      "0..3000. The frame's base becomes 1000 at the next start: the robot's controller must then "
      "read frames with base 1000.";
  EXPECT_EQ(lower.Hint(), notice);
  // Said at once too, beside the field, once.
  const std::optional<TForm1::Notice> shown = form().TakeNotice();
  ASSERT_TRUE(shown);
  // Edit15 is the lower limit, the field numbered 15 in LimitCase.
  EXPECT_EQ(shown->control, "Edit15");
  EXPECT_EQ(shown->text, notice);
  EXPECT_FALSE(form().TakeNotice());
  // The base in use stays until the next start.
  EXPECT_EQ(form().Link.port.Hint(), "Frames are sent with base 400, the lower limit at start");
  // Compared as a number, 0400 equals the base in use, so the notice goes away.
  TypeOver(lower, "0400");
  EXPECT_EQ(lower.Hint(), "0..3000");
  TypeOver(lower, "1000");
  ASSERT_TRUE(Do([&] { form().Press(Command::Exit); }));

  Restart({"-k"});
  EXPECT_EQ(form().Link.port.Hint(), "Frames are sent with base 1000, the lower limit at start");
  // The field's 1000 is now the base in use, so there is no coming change to announce.
  EXPECT_EQ(form().Limits.lower.Hint(), "0..3000");
}

}  // namespace
}  // namespace tarvik
