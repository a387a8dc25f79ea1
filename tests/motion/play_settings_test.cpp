// The play settings in config.txt, as this copy and older ones read them, and the motion's length.

#include "motion/play_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "motion/motion_length.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// Checks how PlaySettings travel to and from the text of config.txt, and how the length of a
// motion follows from its lines and the default time. Text goes through SideSettings::Parse into
// ReadPlaySettings, which falls back key by key; WritePlaySettings changes the same SideSettings
// in place, and the write table reads the result back to close the circle. Bounded is tested
// apart, because it treats a time out of range differently from reading. MotionLengthOf takes only
// what it needs from the settings, and MotionLengthText words the result.
constexpr Easing kLinear = Easing::kLinear;
constexpr Easing kEase = Easing::kEaseInOut;

struct ReadCase {
  const char* name;
  const char* text;
  PlaySettings expected;
};

class PlaySettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlaySettingsRead, KeepTheDefaultForWhatIsMissingOrOdd) {
  EXPECT_EQ(ReadPlaySettings(SideSettings::Parse(GetParam().text)), GetParam().expected);
}

// The expected values stand in the order time, in-between frames, easing, loop. Each key falls
// back by itself: "play.easing=bounce" leaves the easing linear while the valid "play.steps=2"
// beside it still counts. A time of 600001 is not pulled down to 600000 but replaced by the
// default 500, and for the loop only 0 and 1 are taken, so 2 and "yes" leave it off.
INSTANTIATE_TEST_SUITE_P(
    Store, PlaySettingsRead,
    ::testing::Values(
        // A new folder plays with in-between frames.
        ReadCase{"Empty", "", {500, true, kLinear, false}},
        ReadCase{"All",
                 "play.interval=40\nplay.steps=1\nplay.easing=ease-in-out\nplay.loop=1\n",
                 {40, true, kEase, true}},
        // An older copy's count of in-between poses turns the frames on, whatever the count.
        ReadCase{"OlderCount",
                 "play.interval=250\nplay.steps=7\nplay.loop=0\n",
                 {250, true, kLinear, false}},
        ReadCase{"CountBeyondOlderRange", "play.steps=250\n", {500, true, kLinear, false}},
        ReadCase{"StepsOff", "play.steps=0\nplay.easing=linear\n", {500, false, kLinear, false}},
        ReadCase{"AtOnce", "play.interval=0\n", {0, true, kLinear, false}},
        ReadCase{"Longest", "play.interval=600000\n", {600000, true, kLinear, false}},
        ReadCase{"NotNumbers",
                 "play.interval=fast\nplay.steps=\nplay.loop=yes\n",
                 {500, true, kLinear, false}},
        ReadCase{"OutOfRange",
                 "play.interval=600001\nplay.steps=-1\nplay.loop=2\n",
                 {500, true, kLinear, false}},
        ReadCase{
            "UnknownEasing", "play.easing=bounce\nplay.steps=2\n", {500, true, kLinear, false}},
        ReadCase{"Binary", "\x01\xff=\n\xfe", {500, true, kLinear, false}}),
    test::RowName());

struct WriteCase {
  const char* name;
  // Matters because the value written for "play.steps" depends on the one already there.
  const char* before;  // what config.txt held
  PlaySettings settings;
  const char* steps;  // "play.steps" as written
};

class PlaySettingsWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PlaySettingsWrite, LeaveOlderCopiesAKeyTheyRead) {
  SideSettings side = SideSettings::Parse(GetParam().before);
  WritePlaySettings(GetParam().settings, side);
  // "play.steps" holds a count for older copies but only on or off here. Off writes 0. On keeps a
  // count already in the older range, such as 9, and otherwise writes 4, as it does over 250.
  EXPECT_EQ(side.Get("play.steps"), GetParam().steps);
  EXPECT_EQ(side.Get("play.interval"), std::to_string(GetParam().settings.defaultTimeMs));
  // Whatever count was kept or put in, reading must give back the same settings, since any count
  // from 1 up means on.
  EXPECT_EQ(ReadPlaySettings(side), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(
    Store, PlaySettingsWrite,
    ::testing::Values(
        WriteCase{"Off", "play.steps=5\n", {500, false, kLinear, false}, "0"},
        WriteCase{"TurnedOn", "", {300, true, kEase, true}, "4"},
        WriteCase{"OnKeepsTheOlderCount", "play.steps=9\n", {300, true, kLinear, false}, "9"},
        WriteCase{"OnBeyondTheOlderRange", "play.steps=250\n", {300, true, kLinear, false}, "4"}),
    test::RowName());

TEST(PlaySettings, WriteKeepsOtherKeysAndNamesTheEasing) {
  SideSettings side = SideSettings::Parse("port=COM3\n");
  WritePlaySettings({200, true, kEase, true}, side);
  // The line that was there keeps its bare "\n", while each added line ends in "\r\n". The
  // comparison is of the whole text, so the order of the new keys is fixed here as well.
  EXPECT_EQ(side.Text(),
            "port=COM3\nplay.interval=200\r\nplay.steps=4\r\nplay.easing=ease-in-out\r\n"
            "play.loop=1\r\n");
}

// Only the time is moved, to the nearer end of the range: -3 becomes 0 and 700000 becomes the
// maximum. The first check compares all the settings, so it also proves that the others pass
// through unchanged.
TEST(PlaySettings, BoundedPullsTheDefaultTimeIntoRange) {
  EXPECT_EQ(Bounded({-3, true, kEase, true}), (PlaySettings{0, true, kEase, true}));
  EXPECT_EQ(Bounded({700000, false, kLinear, false}).defaultTimeMs, kMaxPoseTimeMs);
}

TEST(MotionLength, SumsEachLinesTimeOrTheDefault) {
  const PoseLines lines = {
      "1000, 1000, 1000, 1000, 1000, 1000, 900,",
      "1000, 1000, 1000, 1000, 1000, 1000,",     // the default
      "1000, 1000, 1000, 1000, 1000, 1000, x,",  // a bad time: the default
      "1000, 1000, 1000, 1000, 1000, 1000, 0,",  // at once
      "",                                        // still a line of the list
  };
  // The 250 is deliberately unlike the 900 given in the first line, so the sum shows which lines
  // fell back to it. An explicit 0 is a valid time and must not be taken as missing.
  const MotionLength length = MotionLengthOf(lines, {250, false, kLinear, false});
  EXPECT_EQ(length.poses, 5);
  EXPECT_EQ(length.ms, 900 + 250 + 250 + 0 + 250);
  EXPECT_EQ(MotionLengthText(length), "5 poses, 1.65 s");
}

TEST(MotionLength, TextInSecondsWithoutTrailingZeros) {
  EXPECT_EQ(MotionLengthText({0, 0}), "0 poses, 0 s");
  EXPECT_EQ(MotionLengthText({1, 500}), "1 pose, 0.5 s");
  EXPECT_EQ(MotionLengthText({3, 1800}), "3 poses, 1.8 s");
  // Thousandths are kept when they count, so 6001 ms is not shortened to 6 s. The last row shows
  // that long motions stay in seconds and that the zeros of 1200 itself are not stripped.
  EXPECT_EQ(MotionLengthText({11, 6001}), "11 poses, 6.001 s");
  EXPECT_EQ(MotionLengthText({2, 1200000}), "2 poses, 1200 s");
}

}  // namespace
}  // namespace tarvik
