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

constexpr Pose kPoseA = {1000, 1000, 1000, 1000, 1000, 1000};
constexpr Pose kPoseB = {2000, 1000, 1001, 400, 2800, 1000};
constexpr Pose kPoseC = {1600, 1700, 1800, 1900, 2000, 2100};
constexpr Pose kPoseD = {800, 900, 1000, 1100, 1200, 1300};

std::string LineOf(const Pose& pose) {
  std::string line;
  for (const int position : pose) {
    line += std::to_string(position) + ", ";
  }
  line.pop_back();
  return line;
}

std::string FrameOf(const Pose& pose) { return std::string(FrameText(BuildFrame(pose, 400))); }

PoseLines Lines(const std::vector<Pose>& poses) {
  PoseLines lines;
  for (const Pose& pose : poses) {
    lines.push_back(LineOf(pose));
  }
  return lines;
}

class Play : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
  }
  void Fill(const std::vector<Pose>& poses, int selected) {
    ASSERT_TRUE(Do([&] {
      form().ListBox1.SetLines(Lines(poses));
      form().ListBox1.SetItemIndex(selected);
    }));
  }
  void Settings(int intervalMs, int steps, bool loop) {
    form().PlayConfig = PlaySettings{intervalMs, steps, loop};
  }
  void PressPlay() {
    ASSERT_TRUE(Do([&] { form().Play1Click(); }));
  }
  Clock::time_point Deadline() {
    const std::optional<Clock::time_point> deadline = form().PlayDeadline();
    EXPECT_TRUE(deadline.has_value()) << "no play under way";
    return deadline.value_or(Clock::time_point());
  }
  bool TickAt(Clock::time_point now) {
    return Do([&] { form().PlayTick(now); });
  }
  // One move at its deadline; the deadline it was made at.
  Clock::time_point TickOnTime() {
    const Clock::time_point deadline = Deadline();
    EXPECT_TRUE(TickAt(deadline));
    return deadline;
  }
  Frames Received() {
    const std::string bytes = line().Received();
    EXPECT_EQ(bytes.size() % kFrameSize, 0U);
    Frames frames;
    for (std::size_t at = 0; at + kFrameSize <= bytes.size(); at += kFrameSize) {
      frames.push_back(bytes.substr(at, kFrameSize));
    }
    return frames;
  }
  void ExpectShown(const Pose& pose) {
    EXPECT_EQ(Positions(), pose);
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = std::to_string(pose[i]);
    }
    EXPECT_EQ(Values(), texts);
  }
};

TEST_F(Play, SendsFromTheSelectedLineToTheEndOnePoseEachInterval) {
  Fill({kPoseA, kPoseB, kPoseC, kPoseD}, 1);
  PressPlay();
  EXPECT_TRUE(form().Playing());
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseB)});
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  ExpectShown(kPoseB);

  const Clock::time_point second = Deadline();
  ASSERT_TRUE(TickAt(second - std::chrono::nanoseconds(1)));
  EXPECT_EQ(Received(), Frames{}) << "a tick before the deadline moved";
  TickOnTime();
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseC)});
  EXPECT_EQ(form().ListBox1.ItemIndex(), 2);
  ExpectShown(kPoseC);
  EXPECT_EQ(Deadline() - second, milliseconds(500));

  TickOnTime();
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseD)});
  EXPECT_EQ(form().ListBox1.ItemIndex(), 3);
  EXPECT_FALSE(form().Playing()) << "the last line ends the play";
  EXPECT_FALSE(form().PlayDeadline().has_value());
  ASSERT_TRUE(TickAt(second + std::chrono::seconds(10)));
  EXPECT_EQ(Received(), Frames{});
}

TEST_F(Play, StartsAtTheFirstLineWhenNoneIsSelected) {
  Fill({kPoseA, kPoseB}, -1);
  PressPlay();
  TickOnTime();
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseA), FrameOf(kPoseB)}));
}

TEST_F(Play, DoesNothingWhileDisconnectedOrOnAnEmptyList) {
  PressPlay();
  EXPECT_FALSE(form().Playing());
  Fill({kPoseA, kPoseB}, 0);
  ASSERT_TRUE(Do([&] { form().Run(Command::Disconnect); }));
  const Pose before = Positions();
  PressPlay();
  EXPECT_FALSE(form().Playing());
  EXPECT_EQ(Positions(), before);
  EXPECT_EQ(Received(), Frames{});
}

TEST_F(Play, LoopsBackToTheFirstLine) {
  Settings(300, 0, true);
  Fill({kPoseA, kPoseB, kPoseC}, 1);
  PressPlay();
  for (int i = 0; i < 6; ++i) {
    TickOnTime();
  }
  EXPECT_TRUE(form().Playing());
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseB), FrameOf(kPoseC), FrameOf(kPoseA), FrameOf(kPoseB),
                                FrameOf(kPoseC), FrameOf(kPoseA), FrameOf(kPoseB)}));
}

// Rounded as tarvik-cli rounds: to the nearest, halves away from zero.
TEST_F(Play, InBetweenPosesDivideTheIntervalEvenly) {
  Settings(400, 3, false);
  Fill({kPoseA, kPoseB}, 0);
  PressPlay();
  ASSERT_EQ(Received(), Frames{FrameOf(kPoseA)});
  const std::vector<Pose> between = {{1250, 1000, 1000, 850, 1450, 1000},
                                     {1500, 1000, 1001, 700, 1900, 1000},
                                     {1750, 1000, 1001, 550, 2350, 1000}};
  Clock::time_point previous = TickOnTime();
  EXPECT_EQ(Received(), Frames{FrameOf(between[0])});
  ExpectShown(between[0]);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 0) << "an in-between pose moved the selection";
  for (std::size_t i = 1; i < between.size(); ++i) {
    const Clock::time_point at = TickOnTime();
    EXPECT_EQ(at - previous, milliseconds(100));
    previous = at;
    EXPECT_EQ(Received(), Frames{FrameOf(between[i])});
  }
  EXPECT_EQ(TickOnTime() - previous, milliseconds(100));
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseB)});
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_FALSE(form().Playing());
}

TEST_F(Play, ALittleLateKeepsTheScheduleAndVeryLateMovesItBack) {
  Fill({kPoseA, kPoseB, kPoseC, kPoseD}, 0);
  PressPlay();
  const Clock::time_point second = Deadline();
  ASSERT_TRUE(TickAt(second + milliseconds(120)));
  EXPECT_EQ(Deadline(), second + milliseconds(500)) << "a late tick made the play drift";

  const Clock::time_point third = Deadline();
  const Clock::time_point late = third + milliseconds(1700);
  ASSERT_TRUE(TickAt(late));
  EXPECT_EQ(Deadline(), late + milliseconds(500));
  // One move for one tick, however late: nothing is sent in a burst.
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseA), FrameOf(kPoseB), FrameOf(kPoseC)}));
}

TEST_F(Play, ALineThatCannotBeReadStopsThePlayWithItsError) {
  ASSERT_TRUE(Do([&] {
    form().ListBox1.SetLines({LineOf(kPoseA), "1, x, 3, 4, 5, 6,", LineOf(kPoseC)});
  }));
  PressPlay();
  EXPECT_FALSE(TickAt(Deadline()));
  EXPECT_EQ(TakeErrors().size(), 1U);
  EXPECT_FALSE(form().Playing());
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseA)});
  ExpectShown(kPoseA);
}

struct StopCase {
  const char* name;
  std::function<void(TForm1&)> stop;
};

class PlayStop : public Play, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PlayStop, EndsThePlayAtOnce) {
  Fill({kPoseA, kPoseB, kPoseC}, 0);
  PressPlay();
  ASSERT_TRUE(form().Playing());
  const Clock::time_point deadline = Deadline();
  Do([&] { GetParam().stop(form()); });
  TakeErrors();
  EXPECT_FALSE(form().Playing());
  EXPECT_FALSE(form().PlayDeadline().has_value());
  ASSERT_TRUE(TickAt(deadline + std::chrono::seconds(5)));
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseA)});
}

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

TEST_F(Play, PlayAgainAfterAStopStartsAfresh) {
  Fill({kPoseA, kPoseB, kPoseC}, 0);
  PressPlay();
  TickOnTime();
  PressPlay();
  PressPlay();
  EXPECT_TRUE(form().Playing());
  EXPECT_EQ(Received(), (Frames{FrameOf(kPoseA), FrameOf(kPoseB)}))
      << "the selected line's pose is the one last sent, so the send rule holds it back";
  TickOnTime();
  EXPECT_EQ(Received(), Frames{FrameOf(kPoseC)});
}

// --- Play Settings, and the side file that keeps them -------------------------------------------

class PlaySettingsFile : public PanelTest {
 protected:
  void SetUp() override { Start(); }
  void Exit() {
    ASSERT_TRUE(Do([&] { form().Run(Command::Exit); }));
  }
};

TEST_F(PlaySettingsFile, TheDialogSetsThemInRange) {
  EXPECT_EQ(form().PlayConfig, (PlaySettings{500, 0, false}));
  frontEnd().playSettingsAnswers.emplace_back(PlaySettings{250, 4, true});
  frontEnd().playSettingsAnswers.emplace_back(PlaySettings{1, 1000, false});
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));
  EXPECT_EQ(form().PlayConfig, (PlaySettings{250, 4, true}));
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));
  EXPECT_EQ(form().PlayConfig,
            (PlaySettings{PlaySettings::kMinIntervalMs, PlaySettings::kMaxSteps, false}));
  ASSERT_TRUE(Do([&] { form().PlaySettings1Click(); }));  // cancelled
  EXPECT_EQ(form().PlayConfig,
            (PlaySettings{PlaySettings::kMinIntervalMs, PlaySettings::kMaxSteps, false}));
  ASSERT_EQ(frontEnd().playSettingsOffered.size(), 3U);
  EXPECT_EQ(frontEnd().playSettingsOffered[1], (PlaySettings{250, 4, true}));
}

TEST_F(PlaySettingsFile, AreKeptBetweenRunsBesideOtherKeys) {
  test::WriteBytes(Folder() / kSideSettingsName, "newer.key=kept\n");
  Restart();
  form().PlayConfig = PlaySettings{750, 2, true};
  Exit();
  const SideSettings side = LoadSideSettings(Folder());
  EXPECT_EQ(side.Get("play.interval"), "750");
  EXPECT_EQ(side.Get("play.steps"), "2");
  EXPECT_EQ(side.Get("play.loop"), "1");
  EXPECT_EQ(side.Get("newer.key"), "kept");
  Restart();
  EXPECT_EQ(form().PlayConfig, (PlaySettings{750, 2, true}));
}

struct SideCase {
  const char* name;
  const char* text;
  PlaySettings expected;
};

class PlaySettingsRead : public PlaySettingsFile, public ::testing::WithParamInterface<SideCase> {};

TEST_P(PlaySettingsRead, KeepTheDefaultForWhatIsMissingOrOdd) {
  test::WriteBytes(Folder() / kSideSettingsName, GetParam().text);
  Restart();
  EXPECT_EQ(form().PlayConfig, GetParam().expected);
  EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    File, PlaySettingsRead,
    ::testing::Values(
        SideCase{"Empty", "", {500, 0, false}},
        SideCase{"All", "play.interval=40\nplay.steps=7\nplay.loop=1\n", {40, 7, true}},
        SideCase{"NotNumbers", "play.interval=fast\nplay.steps=\nplay.loop=yes\n", {500, 0, false}},
        SideCase{"OutOfRange", "play.interval=5\nplay.steps=101\nplay.loop=2\n", {500, 0, false}},
        SideCase{"OnlyOne", "play.steps=3\n", {500, 3, false}},
        SideCase{"Binary", "\x01\xff=\n\xfe", {500, 0, false}}),
    test::RowName());

TEST_F(PlaySettingsFile, AMissingFileIsNoErrorAndGivesTheDefaults) {
  Restart();
  EXPECT_FALSE(std::filesystem::exists(Folder() / kSideSettingsName));
  EXPECT_EQ(form().PlayConfig, (PlaySettings{500, 0, false}));
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace tarvik
