// Play: the pose list sent to a real pseudo-terminal one pose each interval, time driven by the
// deadlines the panel reports rather than by sleeping.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/frame.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using Clock = std::chrono::steady_clock;
using Frames = std::vector<std::string>;
using std::chrono::milliseconds;

// The sliders rest here before each play in the Play fixture, so it is also the pose that
// in-between frames are measured from.
constexpr Pose kPoseA = {1000, 1000, 1000, 1000, 1000, 1000};
// From kPoseA the first joint rises by 1000, the fourth falls by 600 and the fifth rises by 1800,
// so both directions are covered. The third differs by just 1: halfway it stands at 1000.5, which
// makes the rounding visible.
constexpr Pose kPoseB = {2000, 1000, 1001, 400, 2800, 1000};
constexpr Pose kPoseC = {1600, 1700, 1800, 1900, 2000, 2100};
constexpr Pose kPoseD = {800, 900, 1000, 1100, 1200, 1300};

// Gives the text of a list line without a time: "1600, 1700, 1800, 1900, 2000, 2100," for kPoseC.
std::string LineOf(const Pose& pose) {
  std::string line;
  for (const int position : pose) {
    line += std::to_string(position) + ", ";
  }
  // Drops only the last space. The comma after the sixth position stays, and TimedLineOf relies on
  // it to append a seventh value.
  line.pop_back();
  return line;
}

// Expected frames come from the program's own BuildFrame, so these tests compare which poses are
// sent and when, not the encoding of a frame. DecodeFrame has to be given the same 400 to get the
// positions back.
std::string FrameOf(const Pose& pose) { return std::string(FrameText(BuildFrame(pose, 400))); }

PoseLines Lines(const std::vector<Pose>& poses) {
  PoseLines lines;
  for (const Pose& pose : poses) {
    lines.push_back(LineOf(pose));
  }
  return lines;
}

// The time becomes a seventh value in the style of the others: LineOf's text, a space, the
// milliseconds and a comma.
std::string TimedLineOf(const Pose& pose, int ms) {
  return LineOf(pose) + " " + std::to_string(ms) + ",";
}

constexpr Easing kLinear = Easing::kLinear;

// A test sets the options and the list, presses Play, then passes times to PlayTick and reads what
// reached the pseudo-terminal. No tick comes by itself, so a play stands still between two calls
// of the helpers.
class Play : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
    // The sliders where the first move starts: the pose a play reaches first is never jumped to.
    ASSERT_TRUE(Do([&] {
      // Joints are numbered from 1 and the elements of a pose from 0, hence the k - 1.
      for (int k = 1; k <= kJointCount; ++k) {
        form().Joint(k).TrackBar.SetPosition(kPoseA[static_cast<std::size_t>(k - 1)]);
      }
    }));
  }
  // The lines go in before the index, since the index refers to the new list. An index of -1
  // leaves no line selected.
  void FillLines(const PoseLines& lines, int selected) {
    ASSERT_TRUE(Do([&] {
      form().ListBox1.SetLines(lines);
      form().ListBox1.SetItemIndex(selected);
    }));
  }
  void Fill(const std::vector<Pose>& poses, int selected) { FillLines(Lines(poses), selected); }
  // Writes the options straight into the form, past the dialog and its range check. Loop comes
  // before easing here but after it in PlaySettings, so the braces below reorder them.
  void Settings(int defaultTimeMs, bool inBetween, bool loop, Easing easing = kLinear) {
    form().PlayConfig = PlaySettings{defaultTimeMs, inBetween, easing, loop};
  }
  // Pressed at `started`, as near as the test can tell.
  void PressPlay() {
    // Read before the click, so the measured gap to the first deadline can come out a little too
    // long but never too short. FirstOnTime depends on that for its exact lower bound.
    started_ = Clock::now();
    ASSERT_TRUE(Do([&] { form().Play1Click(); }));
  }
  Clock::time_point Deadline() {
    const std::optional<Clock::time_point> deadline = form().PlayDeadline();
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. Without a play
    // the epoch is returned, so the test reports the failure and goes on instead of reading an
    // empty optional.
    EXPECT_TRUE(deadline.has_value()) << "no play under way";
    return deadline.value_or(Clock::time_point());
  }
  // False means the tick ended in an error, as it does when the play comes to a line it cannot
  // read.
  bool TickAt(Clock::time_point now) {
    return Do([&] { form().PlayTick(now); });
  }
  // One frame at its deadline; the deadline it was made at.
  Clock::time_point TickOnTime() {
    // Read before the tick, because the tick replaces the deadline with that of the next frame, or
    // clears it at the end of the play.
    const Clock::time_point deadline = Deadline();
    EXPECT_TRUE(TickAt(deadline));
    return deadline;
  }
  // The first frame's deadline, checked against the press.
  Clock::time_point FirstOnTime(milliseconds after) {
    const Clock::time_point first = Deadline();
    // The lower bound is exact, while the upper one leaves 100 ms for the time between reading the
    // clock and the form handling the click.
    EXPECT_GE(first - started_, after);
    EXPECT_LT(first - started_, after + milliseconds(100)) << "not timed from the press";
    EXPECT_TRUE(TickAt(first));
    return first;
  }
  // Ticks through the play until it stops or `limit` frames are made; the gaps between the
  // deadlines, the first counted from `previous`.
  std::vector<milliseconds> PlayThrough(int limit, Clock::time_point previous = {}) {
    // A looping play never stops by itself, so `limit` is what ends the loop there. Without
    // `previous` the first gap counts from the clock's epoch and means nothing; callers that leave
    // it out ignore the result.
    std::vector<milliseconds> gaps;
    while (form().Playing() && limit-- > 0) {
      const Clock::time_point at = TickOnTime();
      // The cast cuts off fractions of a millisecond, so a gap of 13.54 ms would show as 13 and
      // not pass for 14.
      gaps.push_back(std::chrono::duration_cast<milliseconds>(at - previous));
      previous = at;
    }
    return gaps;
  }
  // Takes the bytes off the line, so each call returns only the frames that arrived since the one
  // before. Tests use this to check one tick at a time.
  Frames Received() {
    const std::string bytes = line().Received();
    // A partly sent frame fails here; the loop below takes whole frames only and would otherwise
    // drop the rest silently.
    EXPECT_EQ(bytes.size() % kFrameSize, 0U);
    Frames frames;
    for (std::size_t at = 0; at + kFrameSize <= bytes.size(); at += kFrameSize) {
      frames.push_back(bytes.substr(at, kFrameSize));
    }
    return frames;
  }
  // A frame that is sent must also show in the panel, both in the sliders and in the value fields,
  // which are compared as text.
  void ExpectShown(const Pose& pose) {
    EXPECT_EQ(Positions(), pose);
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = std::to_string(pose[i]);
    }
    EXPECT_EQ(Values(), texts);
  }

  // Set by PressPlay and read by FirstOnTime, which therefore makes sense only after a press.
  Clock::time_point started_;
};

using Gaps = std::vector<milliseconds>;

// A line's time is the time taken to reach it, not to leave it. The first deadline is thus 900 ms
// after the press, and the gaps that follow are 400 for the untimed second line, 300, 400 and 600.
TEST_F(Play, EachLineTakesItsOwnTimeAndALineWithoutOneTheDefault) {
  Settings(400, false, false);
  FillLines({TimedLineOf(kPoseB, 900), LineOf(kPoseC), TimedLineOf(kPoseD, 300),
             LineOf(kPoseA) + " 700000,", TimedLineOf(kPoseB, 600)},
            0);
  PressPlay();
  EXPECT_TRUE(form().Playing());
  EXPECT_EQ(Received(), Frames{}) << "the first pose went at once, not over its time";
  const Clock::time_point first = Deadline();
  // One nanosecond early is accepted without error but sends nothing and uses nothing up:
  // FirstOnTime still finds the same deadline afterwards.
  ASSERT_TRUE(TickAt(first - std::chrono::nanoseconds(1)));
  EXPECT_EQ(Received(), Frames{}) << "a tick before the deadline moved";
  FirstOnTime(milliseconds(900));
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseB)});
  EXPECT_EQ(form().ListBox1.ItemIndex(), 0);
  ExpectShown(kPoseB);

  // 700000 ms is beyond any line's time: that line takes the default.
  EXPECT_EQ(PlayThrough(10, first),
            (Gaps{milliseconds(400), milliseconds(300), milliseconds(400), milliseconds(600)}));
  EXPECT_EQ(Received(),
            (Frames{FrameOf(kPoseC), FrameOf(kPoseD), FrameOf(kPoseA), FrameOf(kPoseB)}));
  // The selection has followed the play from line to line, up to the last of the five.
  EXPECT_EQ(form().ListBox1.ItemIndex(), 4);
  EXPECT_FALSE(form().Playing()) << "the last line ends the play";
  EXPECT_FALSE(form().PlayDeadline().has_value());
  // A tick that comes after the end is harmless: it succeeds and sends nothing.
  ASSERT_TRUE(TickAt(first + std::chrono::seconds(10)));
  EXPECT_EQ(Received(), Frames{});
}

// With the second of three lines selected, only the second and third are played. The play moves
// the selection along, so it has to be cleared before the second half can test a start with none.
TEST_F(Play, StartsAtTheSelectedLineOrTheFirstWhenNoneIsSelected) {
  Settings(200, false, false);
  Fill({kPoseB, kPoseC, kPoseD}, 1);
  PressPlay();
  PlayThrough(10);
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseC), FrameOf(kPoseD)}));

  ASSERT_TRUE(Do([&] { form().ListBox1.SetItemIndex(-1); }));
  PressPlay();
  PlayThrough(10);
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseB), FrameOf(kPoseC), FrameOf(kPoseD)}));
}

TEST_F(Play, FromStartTakesTheFirstLineWhateverIsSelectedAndRestartsAPlay) {
  Settings(200, false, false);
  Fill({kPoseB, kPoseC, kPoseD}, 2);
  PressPlay();
  // No tick has been made since the first press, so the pose at index 2 is never sent from there.
  // Unlike a second Play1Click, which stops a running play, this one starts over.
  ASSERT_TRUE(Do([&] { form().PlayFromStart1Click(); }));
  EXPECT_TRUE(form().Playing());
  PlayThrough(10);
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseB), FrameOf(kPoseC), FrameOf(kPoseD)}));
}

// The fixture is already connected, so the first press meets the empty list alone. The second half
// has lines but no connection, and tries both commands.
TEST_F(Play, DoesNothingWhileDisconnectedOrOnAnEmptyList) {
  PressPlay();
  EXPECT_FALSE(form().Playing());
  Fill({kPoseA, kPoseB}, 0);
  ASSERT_TRUE(Do([&] { form().Run(Command::Disconnect); }));
  const Pose before = Positions();
  PressPlay();
  ASSERT_TRUE(Do([&] { form().PlayFromStart1Click(); }));
  EXPECT_FALSE(form().Playing());
  EXPECT_EQ(Positions(), before);
  EXPECT_EQ(Received(), Frames{});
}

// Play starts at index 1, whose line takes the default 300 ms. Then come 700 for the third line
// and, across the wrap, 100 for the first, before the same three times repeat.
TEST_F(Play, ALoopReachesTheFirstPoseFromTheLastOverTheFirstPosesTime) {
  Settings(300, false, true);
  FillLines({TimedLineOf(kPoseB, 100), LineOf(kPoseC), TimedLineOf(kPoseD, 700)}, 1);
  PressPlay();
  const Clock::time_point first = FirstOnTime(milliseconds(300));
  EXPECT_EQ(PlayThrough(5, first), (Gaps{milliseconds(700), milliseconds(100), milliseconds(300),
                                         milliseconds(700), milliseconds(100)}));
  EXPECT_TRUE(form().Playing());
  // Six frames: the one FirstOnTime made and the five that the limit allowed.
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseC), FrameOf(kPoseD), FrameOf(kPoseB), FrameOf(kPoseC),
                                FrameOf(kPoseD), FrameOf(kPoseB)}));
}

// A line asking 3000 of a joint whose slider ends at 2800: the play rises to 2800 and falls once,
// and the send timer, ticking between its frames, sends nothing of its own, not even a slider the
// user moves meanwhile.
TEST_F(Play, StaysInTheSlidersRangesAndAloneOnTheLine) {
  Settings(60, true, false);
  ASSERT_TRUE(Do([&] { form().Modes.automatic.Click(); }));
  // Auto mode's own first frame is sent and read here, before the play, so that the loop below
  // sees only what is sent during it.
  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  ASSERT_EQ(Received(), Frames{FrameOf(kPoseA)}) << "auto mode sends the sliders at first";
  // The target is cut to 2800 before the move is divided: 1800 / 4 gives steps of 450, so 1450,
  // 1900, 2350, 2800. Dividing the way to 3000 and cutting each frame would give 1500, 2000, 2500,
  // 2800 instead.
  FillLines({LineOf({1000, 3000, 1000, 1000, 1000, 1000}), LineOf(kPoseA)}, 0);
  PressPlay();
  std::vector<int> joint2;
  while (form().Playing()) {
    ASSERT_TRUE(Do([&] {
      // One timer tick before the slider is moved and one after, between every two frames of the
      // play. Either would show up as an extra frame in Received.
      form().Timer1.Tick();
      form().Joint(6).TrackBar.SetPosition(2500);
      form().Timer1.Tick();
    }));
    TickOnTime();
    for (const std::string& frame : Received()) {
      const Pose pose = DecodeFrame(frame, 400);
      EXPECT_EQ(pose[5], 1000) << "a tick sent the moved slider";
      joint2.push_back(pose[1]);
    }
  }
  EXPECT_EQ(joint2, (std::vector<int>{1450, 1900, 2350, 2800, 2350, 1900, 1450, 1000}));
  // The play's frames set the sliders too, so joint 6 is moved once more before the timer is tried
  // again.
  ASSERT_TRUE(Do([&] {
    form().Joint(6).TrackBar.SetPosition(2500);
    form().Timer1.Tick();
  }));
  EXPECT_EQ(Received(), Frames{FrameOf({1000, 1000, 1000, 1000, 1000, 2500})})
      << "after the play the timer sends again";
}

// "At once" is as soon as the line carries the frame: a loop of such lines never spins.
TEST_F(Play, LinesAtOnceGoNoCloserThanTheLineCarriesThem) {
  // A default time of 0 applies to both lines, as neither has its own. The 13.54 ms a frame needs,
  // rounded up to 14, is then all that spaces them.
  Settings(0, false, true);
  Fill({kPoseB, kPoseC}, 0);
  PressPlay();
  const Clock::time_point first = FirstOnTime(milliseconds(14));
  // Five further frames take the loop across its wrap more than once, so going back to the first
  // line is held to the same spacing.
  for (const milliseconds gap : PlayThrough(5, first)) {
    EXPECT_EQ(gap, milliseconds(14)) << "13.54 ms at 9600 baud, to the whole millisecond";
  }
  EXPECT_EQ(Received().size(), 6U);
}

// At 9600 baud a frame takes 13.54 ms on the line, so four fit into 60 ms, 15 ms apart. Rounded as
// tarvik-cli rounds: to the nearest, halves away from zero.
TEST_F(Play, InBetweenFramesDivideEachMoveEvenlyFromTheSlidersOn) {
  Settings(60, true, false);
  Fill({kPoseB, kPoseA}, 0);
  PressPlay();
  ASSERT_EQ(Received(), Frames{});
  // Quarters of the way from kPoseA to kPoseB: the first joint gains 250 a frame, the fourth loses
  // 150, the fifth gains 450. The third would stand at 1000.25, 1000.5 and 1000.75, which round to
  // 1000, 1001 and 1001.
  const std::vector<Pose> there = {{1250, 1000, 1000, 850, 1450, 1000},
                                   {1500, 1000, 1001, 700, 1900, 1000},
                                   {1750, 1000, 1001, 550, 2350, 1000}};
  FirstOnTime(milliseconds(15));
  EXPECT_EQ(Received(), Frames{FrameOf(there[0])});
  // Starts at 1, since the frame for there[0] was made and checked just above.
  for (std::size_t i = 1; i < there.size(); ++i) {
    const Pose& pose = there[i];
    TickOnTime();
    EXPECT_EQ(Received(), Frames{FrameOf(pose)});
    ExpectShown(pose);
    EXPECT_EQ(form().ListBox1.ItemIndex(), 0) << "an in-between frame moved the selection";
  }
  // The fourth frame is the pose itself, exactly as the line gives it.
  const Clock::time_point reached = TickOnTime();
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseB)});
  // The second line is untimed too, so it gets four frames 15 ms apart. Rounding applies to the
  // distance moved, not to the position: half of the third joint's way is +0.5 going up, giving
  // 1000 + 1, and -0.5 coming back, giving 1001 - 1.
  EXPECT_EQ(PlayThrough(10, reached),
            (Gaps{milliseconds(15), milliseconds(15), milliseconds(15), milliseconds(15)}));
  // The way back passes through the same positions, but for a half, taken away from zero.
  EXPECT_EQ(Received(), (Frames{FrameOf(there[2]), FrameOf({1500, 1000, 1000, 700, 1900, 1000}),
                                FrameOf(there[0]), FrameOf(kPoseA)}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_FALSE(form().Playing());
}

// The frames keep their even spacing in time; easing changes only how far each one goes. For the
// first joint 0.15625 of 1000 gives 1156, and for the fourth 0.84375 of -600 is -506.25, giving
// 494.
TEST_F(Play, EaseInOutStartsAndEndsSlowly) {
  Settings(60, true, false, Easing::kEaseInOut);
  Fill({kPoseB}, 0);
  PressPlay();
  PlayThrough(10);
  // Smoothstep at a quarter, half and three quarters: 0.15625, 0.5, 0.84375 of the way.
  EXPECT_EQ(Received(), (Frames{FrameOf({1156, 1000, 1000, 906, 1281, 1000}),
                                FrameOf({1500, 1000, 1001, 700, 1900, 1000}),
                                FrameOf({1844, 1000, 1001, 494, 2519, 1000}), FrameOf(kPoseB)}));
}

TEST_F(Play, ALittleLateKeepsTheScheduleAndVeryLateMovesItBack) {
  Settings(500, false, false);
  // The first pose is where the sliders already stand, yet its frame is expected, as nothing has
  // been sent on this connection.
  Fill({kPoseA, kPoseB, kPoseC, kPoseD}, 0);
  PressPlay();
  const Clock::time_point first = Deadline();
  // The next deadline counts from the one that was missed by 120 ms, not from the late tick, so
  // small delays do not add up over a long play.
  ASSERT_TRUE(TickAt(first + milliseconds(120)));
  EXPECT_EQ(Deadline(), first + milliseconds(500)) << "a late tick made the play drift";

  const Clock::time_point second = Deadline();
  // 1700 ms is more than three of the 500 ms moves. Keeping the schedule would leave several
  // deadlines already past, so the next one counts from the late tick. The point where one rule
  // gives way to the other is not fixed here.
  const Clock::time_point late = second + milliseconds(1700);
  ASSERT_TRUE(TickAt(late));
  EXPECT_EQ(Deadline(), late + milliseconds(500));
  // One frame for one tick, however late: nothing is sent in a burst.
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseA), FrameOf(kPoseB)}));
}

// `name` becomes part of the test's name, and `error` is the whole message, compared exactly.
struct UnreadableCase {
  const char* name;
  const char* line;
  const char* error;
};

class PlayUnreadable : public Play, public ::testing::WithParamInterface<UnreadableCase> {};

// The error names the line: the play, not the user, went to it.
TEST_P(PlayUnreadable, StopsThePlayWithItsErrorNamingTheLine) {
  Settings(100, false, false);
  FillLines({LineOf(kPoseB), GetParam().line, LineOf(kPoseC)}, 0);
  PressPlay();
  TickOnTime();
  // TickOnTime would not do here, since it expects the tick to succeed. The press and the first
  // frame did succeed: the line is found unreadable only when the play comes to it.
  EXPECT_FALSE(TickAt(Deadline()));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{GetParam().error});
  EXPECT_FALSE(form().Playing());
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseB)});
  ExpectShown(kPoseB);
}

// Both kinds of message occur: a value that is no integer, or too large for a 32-bit one, is
// quoted, while a line that is merely too short is reported with its count.
INSTANTIATE_TEST_SUITE_P(
    Line, PlayUnreadable,
    ::testing::Values(
        UnreadableCase{"Letter", "1, x, 3, 4, 5, 6,", "Line 2: '' is not a valid integer value"},
        UnreadableCase{"TooLarge", "1, 99999999999, 3, 4, 5, 6,",
                       "Line 2: '99999999999' is not a valid integer value"},
        UnreadableCase{"TwoCommas", "1,, 3, 4, 5, 6,", "Line 2: '' is not a valid integer value"},
        UnreadableCase{"TooFew", "1, 2,", "Line 2 holds 2 positions; a pose needs 6"}),
    test::RowName());

// Each row does one thing a user could do during a play, as a function called on the form.
struct StopCase {
  const char* name;
  std::function<void(TForm1&)> stop;
};

class PlayStop : public Play, public ::testing::WithParamInterface<StopCase> {};

// In the middle of a move: the robot stays at the frame it was sent last.
TEST_P(PlayStop, EndsThePlayAtOnceWhereTheRobotIs) {
  Settings(60, true, false);
  Fill({kPoseB, kPoseC, kPoseD}, 0);
  PressPlay();
  // One frame of the four that a 60 ms move has, so the robot is a quarter of the way to kPoseB
  // when the stop comes.
  TickOnTime();
  ASSERT_TRUE(form().Playing());
  // Kept from before the stop, because afterwards there is no deadline left to ask for.
  const Clock::time_point deadline = Deadline();
  // The result is ignored and the errors are thrown away below: some of these commands may fail on
  // their own account, and only the end of the play matters here.
  Do([&] { GetParam().stop(form()); });
  TakeErrors();
  EXPECT_FALSE(form().Playing());
  EXPECT_FALSE(form().PlayDeadline().has_value());
  ASSERT_TRUE(TickAt(deadline + std::chrono::seconds(5)));
  EXPECT_EQ(Received(), Frames{FrameOf({1250, 1000, 1000, 850, 1450, 1000})});
}

// No dialog answer is queued for the load, so it counts as cancelled, and the play has to end even
// then.
INSTANTIATE_TEST_SUITE_P(
    Way, PlayStop,
    ::testing::Values(StopCase{"PlayAgain", [](TForm1& f) { f.Play1Click(); }},
                      StopCase{"Stop", [](TForm1& f) { f.Stop1Click(); }},
                      StopCase{"Record", [](TForm1& f) { f.Press(Command::Record); }},
                      StopCase{"ReWrite", [](TForm1& f) { f.Press(Command::ReWrite); }},
                      StopCase{"Delete", [](TForm1& f) { f.Press(Command::Delete); }},
                      StopCase{"Top", [](TForm1& f) { f.Press(Command::Top); }},
                      StopCase{"Clear", [](TForm1& f) { f.Press(Command::Clear); }},
                      StopCase{"LoadCancelled", [](TForm1& f) { f.Press(Command::LoadModel); }},
                      StopCase{"Undo", [](TForm1& f) { f.Undo1Click(); }},
                      StopCase{"Redo", [](TForm1& f) { f.Redo1Click(); }},
                      StopCase{"Disconnect", [](TForm1& f) { f.Press(Command::Disconnect); }}),
    test::RowName());

TEST_F(Play, PlayAgainAfterAStopStartsAfreshFromTheSliders) {
  Settings(100, false, false);
  Fill({kPoseB, kPoseC, kPoseD}, 0);
  PressPlay();
  TickOnTime();
  // The second press stops the play and the third starts it again. The selection is still on the
  // first line, so that pose is the first target once more, and it takes its full 100 ms although
  // the sliders are there already.
  PressPlay();
  PressPlay();
  EXPECT_TRUE(form().Playing());
  FirstOnTime(milliseconds(100));
  PlayThrough(10);
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseB), FrameOf(kPoseC), FrameOf(kPoseD)}))
      << "the selected line's pose is the one last sent, so the send rule holds it back";
}

// --- Play Settings, and the side file that keeps them -------------------------------------------

class PlaySettingsFile : public PanelTest {
 protected:
  // Starts without connecting: the settings, the dialog and the side file need no line to the
  // robot.
  void SetUp() override { Start(); }
  void Exit() {
    ASSERT_TRUE(Do([&] { form().Run(Command::Exit); }));
  }
};

TEST_F(PlaySettingsFile, TheDialogSetsThemInRange) {
  EXPECT_EQ(form().PlayConfig, (PlaySettings{500, true, kLinear, false}));
  const PlaySettings chosen{250, true, Easing::kEaseInOut, true};
  // Queued answers are used up in order, one for each dialog. The third click finds none left,
  // which stands for Cancel.
  frontEnd().playSettingsAnswers.emplace_back(chosen);
  frontEnd().playSettingsAnswers.emplace_back(PlaySettings{900000, false, kLinear, false});
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));
  EXPECT_EQ(form().PlayConfig, chosen);
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));
  // Only the time is pulled into range, from 900000 down to the longest allowed; the other choices
  // are taken as given.
  const PlaySettings bounded{kMaxPoseTimeMs, false, kLinear, false};
  EXPECT_EQ(form().PlayConfig, bounded);
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));  // cancelled
  EXPECT_EQ(form().PlayConfig, bounded);
  ASSERT_EQ(frontEnd().playSettingsOffered.size(), 3U);
  // The second dialog opened with what the first one had set.
  EXPECT_EQ(frontEnd().playSettingsOffered[1].current, chosen);
}

TEST_F(PlaySettingsFile, TheDialogShowsTheMotionsLengthForTheDefaultTimeTyped) {
  Fill({TimedLineOf(kPoseA, 900), LineOf(kPoseB), LineOf(kPoseC) + " x,"}, 0);
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));
  ASSERT_EQ(frontEnd().playSettingsOffered.size(), 1U);
  const PlaySettingsQuestion& question = frontEnd().playSettingsOffered[0];
  // 900 for the first line and the default 500 for each of the others, as " x," is no readable
  // time: 1900 ms. With 50 typed the sum is 900 + 50 + 50, and -5 counts as 0, which leaves 900.
  EXPECT_EQ(question.LengthText(question.current), "3 poses, 1.9 s");
  EXPECT_EQ(question.LengthText({50, false, kLinear, false}), "3 poses, 1 s");
  EXPECT_EQ(question.LengthText({-5, false, kLinear, false}), "3 poses, 0.9 s");
}

TEST_F(PlaySettingsFile, AreKeptBetweenRunsBesideOtherKeys) {
  // Neither key is one the current settings use, so both must pass through a load and a save
  // untouched.
  test::WriteBytes(Folder() / kSideSettingsName, "newer.key=kept\nplay.steps=7\n");
  Restart();
  const PlaySettings chosen{750, true, Easing::kEaseInOut, true};
  form().PlayConfig = chosen;
  Exit();
  // The file is read between the two runs, so its keys and values are checked apart from the
  // form's own reading of them.
  const SideSettings side = LoadSideSettings(Folder());
  EXPECT_EQ(side.Get("play.interval"), "750");
  EXPECT_EQ(side.Get("play.steps"), "7") << "an older copy's count of in-between poses was lost";
  EXPECT_EQ(side.Get("play.easing"), "ease-in-out");
  EXPECT_EQ(side.Get("play.loop"), "1");
  EXPECT_EQ(side.Get("newer.key"), "kept");
  Restart();
  EXPECT_EQ(form().PlayConfig, chosen);
}

TEST_F(PlaySettingsFile, AMissingFileIsNoErrorAndGivesTheDefaults) {
  // Restarted without an exit, so nothing has written the side file, and merely starting must not
  // create it.
  Restart();
  EXPECT_FALSE(std::filesystem::exists(Folder() / kSideSettingsName));
  // A new folder plays with in-between frames.
  EXPECT_EQ(form().PlayConfig, (PlaySettings{500, true, kLinear, false}));
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace tarvik
