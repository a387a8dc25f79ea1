// Connection, the two sending modes and replay, against a real pseudo-terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;

constexpr const char* kAllAt1600 = "XEXEXEXEXEXE@";
constexpr const char* kDefaultPoseLine = "664, 1428, 1414, 1407, 2070, 2178,";
// The frame for kDefaultPoseLine; the two are used as a pair and must change together.
constexpr const char* kDefaultPoseFrame = "FEToTaTTgGiK@";

// Start leaves the form disconnected and in auto mode, so tests that need the line connect
// themselves. Received hands over what came since the previous read, so a second read is empty if
// nothing was written in between.
class Sending : public PanelTest {
 protected:
  void SetUp() override { Start(); }

  // Fires the timer by hand, so the tests neither wait for it nor depend on its interval.
  void Tick() {
    ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  }
  void StepMode() {
    ASSERT_TRUE(Do([&] { form().Modes.step.Click(); }));
  }
  // The index is set after the lines because it refers to the new list; -1 selects nothing.
  void Select(PoseLines lines, int index) {
    ASSERT_TRUE(Do([&] {
      form().ListBox1.SetLines(std::move(lines));
      form().ListBox1.SetItemIndex(index);
    }));
  }
  // Port and speed are locked while connected, and exactly one of the two pictures shows: red when
  // disconnected, green when connected.
  void ExpectConnectedLook(bool connected) {
    EXPECT_EQ(form().Link.port.Enabled(), !connected);
    EXPECT_EQ(form().Link.speed.Enabled(), !connected);
    EXPECT_EQ(form().Link.red.Visible(), !connected);
    EXPECT_EQ(form().Link.green.Visible(), connected);
  }
};

TEST_F(Sending, ConnectAndDisconnectChangeTheLook) {
  ExpectConnectedLook(false);
  Connect();
  ExpectConnectedLook(true);

  ASSERT_TRUE(Do([&] { form().Link.green.DoubleClick(); }));
  EXPECT_FALSE(form().PortUnit.PortConnected);
  EXPECT_FALSE(form().PortUnit.IsOpen());
  ExpectConnectedLook(false);

  // Disconnecting again only resets the look; the red picture connects.
  ASSERT_TRUE(Do([&] { form().Run(Command::Disconnect); }));
  ExpectConnectedLook(false);
  ASSERT_TRUE(Do([&] { form().Link.red.DoubleClick(); }));
  EXPECT_TRUE(form().PortUnit.PortConnected);
  ExpectConnectedLook(true);
}

TEST_F(Sending, AMissingPortFailsSilentlyAndAnEmptySpeedFailsLoudly) {
  // A name with no port behind it leaves the form disconnected without an error. With the speed at
  // index -1 its text is empty, and converting that to a number raises the error, which must leave
  // no port open.
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM9"); }));
  ASSERT_TRUE(Do([&] { form().Run(Command::Connect); }));
  EXPECT_FALSE(form().PortUnit.PortConnected);
  ExpectConnectedLook(false);

  ASSERT_TRUE(Do([&] {
    form().Link.port.SetText("COM3");
    form().Link.speed.SetItemIndex(-1);
  }));
  EXPECT_FALSE(Do([&] { form().Run(Command::Connect); }));
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_FALSE(form().PortUnit.PortConnected);
  EXPECT_FALSE(form().PortUnit.IsOpen());
  ExpectConnectedLook(false);
}

TEST_F(Sending, ConnectWhileConnectedKeepsTheOpenPort) {
  Connect();
  Tick();
  // Reads the first frame away, so the last check sees just what is written after the second
  // Connect.
  ASSERT_EQ(line().Received(), kAllAt1600);

  ASSERT_TRUE(Do([&] { form().Run(Command::Connect); }));
  EXPECT_TRUE(form().PortUnit.PortConnected);
  EXPECT_TRUE(form().PortUnit.IsOpen());
  ExpectConnectedLook(true);
  EXPECT_TRUE(TakeErrors().empty());

  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(400); }));
  Tick();
  EXPECT_EQ(line().Received(), "AAXEXEXEXEXE@");
}

TEST_F(Sending, ConnectWhileConnectedDoesNotRiskTheOpenPortOnAVanishedName) {
  Connect();
  // With the name gone a fresh open would fail, so the frame after the second Connect shows that
  // the open port was kept and not closed first.
  std::filesystem::remove(Folder() / "COM3");
  ASSERT_TRUE(Do([&] { form().Run(Command::Connect); }));
  EXPECT_TRUE(form().PortUnit.PortConnected);
  ExpectConnectedLook(true);
  Tick();
  EXPECT_EQ(line().Received(), kAllAt1600);
}

TEST_F(Sending, WhileDisconnectedNothingIsWrittenInEitherMode) {
  Tick();
  StepMode();
  Select({kDefaultPoseLine}, 0);
  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), "");
  // Nothing may be noted as sent while disconnected: a frame counted here would be held back as
  // unchanged after connecting. The replay leaves the sliders too, so joint 1 stays at 1600 and
  // does not go to 664.
  EXPECT_EQ(form().PortUnit.LastSentFrame, (std::array<char, 12>{}));
  EXPECT_EQ(Positions()[0], 1600);
}

TEST_F(Sending, AutoModeSendsAChangedPoseOnceAtTheNextTick) {
  Connect();
  Tick();
  EXPECT_EQ(line().Received(), kAllAt1600);
  Tick();
  EXPECT_EQ(line().Received(), "");

  ASSERT_TRUE(Do([&] { form().Joint(6).TrackBar.SetPosition(2800); }));
  // Two ticks follow one change and just one frame comes out, because the second tick finds the
  // pose equal to the last frame written.
  Tick();
  Tick();
  EXPECT_EQ(line().Received(), "XEXEXEXEXEuI@");

  // Connecting again does not forget what was written last.
  ASSERT_TRUE(Do([&] { form().Run(Command::Disconnect); }));
  Connect();
  Tick();
  EXPECT_EQ(line().Received(), "");
}

TEST_F(Sending, StepModeSendsOnlyOnSend) {
  Connect();
  StepMode();
  EXPECT_FALSE(form().Timer1.Enabled());
  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(400); }));
  // The timer is off in step mode, and even a tick forced by hand must not write the moved slider.
  Tick();
  EXPECT_EQ(line().Received(), "");

  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  EXPECT_EQ(line().Received(), "AAXEXEXEXEXE@");
  // Send follows the same rule as the timer: a pose equal to the last frame written is not sent
  // again.
  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  EXPECT_EQ(line().Received(), "");

  // Back in auto mode the step buttons cannot be reached.
  ASSERT_TRUE(Do([&] { form().Modes.automatic.Click(); }));
  EXPECT_FALSE(form().Modes.send.Enabled());
  EXPECT_TRUE(form().Timer1.Enabled());
}

// `positions` are the sliders and `values` the text fields after the replay; they differ where a
// number lies outside the slider's range.
struct ReplayCase {
  const char* name;
  const char* line;
  const char* frame;
  Pose positions;
  std::array<std::string, 6> values;
};

class Replay : public Sending, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replay, SetsSlidersAndFieldsAndSendsTheLinesNumbers) {
  const ReplayCase& c = GetParam();
  Connect();
  StepMode();
  // The neighbours hold other poses, so reading the wrong line would show in the frame.
  Select({"1600, 1600, 1600, 1600, 1600, 1600,", c.line, "400, 400, 400, 400, 400, 400,"}, 1);

  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), c.frame);
  EXPECT_EQ(Positions(), c.positions);
  EXPECT_EQ(Values(), c.values);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);

  // The same line again: the frame is unchanged, so nothing is written.
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), "");
}

// Commas and semicolons both separate, and a seventh value such as 999 is ignored. The field shows
// 3000 where the slider shows 2800, so its text has to come from the line and not from the slider.
INSTANTIATE_TEST_SUITE_P(
    Line, Replay,
    ::testing::Values(ReplayCase{"WrittenLine",
                                 kDefaultPoseLine,
                                 kDefaultPoseFrame,
                                 {664, 1428, 1414, 1407, 2070, 2178},
                                 {"664", "1428", "1414", "1407", "2070", "2178"}},
                      // The frame keeps 3000 although the slider stops at 2800.
                      ReplayCase{"BeyondTheSlider",
                                 "3000, 1428, 1414, 1407, 2070, 2178,",
                                 "yAToTaTTgGiK@",
                                 {2800, 1428, 1414, 1407, 2070, 2178},
                                 {"3000", "1428", "1414", "1407", "2070", "2178"}},
                      ReplayCase{"SemicolonsAndExtraValues",
                                 "664;1428;1414;1407;2070;2178;999;",
                                 kDefaultPoseFrame,
                                 {664, 1428, 1414, 1407, 2070, 2178},
                                 {"664", "1428", "1414", "1407", "2070", "2178"}}),
    test::RowName());

TEST_F(Sending, ReplayingTheLastWrittenFrameMovesNothing) {
  Connect();
  StepMode();
  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  ASSERT_EQ(line().Received(), kAllAt1600);
  // Moves the slider without sending, so slider and last frame disagree. An equal frame has to be
  // noticed before the sliders are touched, or the replay would set joint 1 to 1600 instead of
  // leaving it at 1000.
  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(1000); }));

  Select({"1600, 1600, 1600, 1600, 1600, 1600,"}, 0);
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), "");
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), 1000);
  EXPECT_EQ(form().Joint(1).Value.Text(), "1000");
}

TEST_F(Sending, ReplayWithNothingSelectedSendsTheSliders) {
  Connect();
  StepMode();
  // With index -1 the replay falls back to the slider positions, all 1600, and does not take the
  // first line of the list.
  Select({kDefaultPoseLine}, -1);
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), kAllAt1600);
}

TEST_F(Sending, DoubleClickReplaysInAutoModeAndTheNextTickSendsTheClampedSliders) {
  Connect();
  Tick();
  ASSERT_EQ(line().Received(), kAllAt1600);
  Select({"3000, 1428, 1414, 1407, 2070, 2178,"}, 0);

  // The ">" button is out of reach in auto mode; the double-click is not.
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), "");
  ASSERT_TRUE(Do([&] { form().ListBox1.DoubleClick(); }));
  EXPECT_EQ(line().Received(), "yAToTaTTgGiK@");
  // The replay wrote 3000 for joint 1, but its slider could go no further than 2800. The tick
  // builds its frame from the sliders, finds it different from the one just written and sends it,
  // so one double-click leads to two frames.
  Tick();
  EXPECT_EQ(line().Received(), "uIToTaTTgGiK@");
}

struct BadLineCase {
  const char* name;
  const char* line;
  const char* error;
};

class UnreadableLine : public Sending, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(UnreadableLine, IsRefusedWithNothingSentAndNothingMoved) {
  const BadLineCase& c = GetParam();
  Connect();
  StepMode();
  Select({kDefaultPoseLine, kDefaultPoseLine, c.line}, 2);

  // The line has to be read in full before anything is applied: in "TwoCommas" the first value 664
  // is good, yet joint 1 must stay at 1600.
  EXPECT_FALSE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{c.error}));
  EXPECT_EQ(line().Received(), "");
  EXPECT_EQ(Positions(), (Pose{1600, 1600, 1600, 1600, 1600, 1600}));
  EXPECT_EQ(Values()[0], "1600");
}

// A number counts once a separator follows it, so six numbers without the final comma are 5
// positions. The "TwoCommas" line has seven separators and passes the count; it then fails where
// the empty second value is converted.
INSTANTIATE_TEST_SUITE_P(
    Line, UnreadableLine,
    ::testing::Values(BadLineCase{"NoFinalComma", "664, 1428, 1414, 1407, 2070, 2178",
                                  "Line 3 holds 5 positions; a pose needs 6"},
                      BadLineCase{"OneValue", "664,", "Line 3 holds 1 position; a pose needs 6"},
                      BadLineCase{"Empty", "", "Line 3 holds 0 positions; a pose needs 6"},
                      BadLineCase{"TwoCommas", "664,, 1428, 1414, 1407, 2070, 2178,",
                                  "'' is not a valid integer value"}),
    test::RowName());

}  // namespace
}  // namespace tarvik
