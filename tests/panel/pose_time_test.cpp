// A line's time through every command that edits, moves, copies or keeps lines, and the
// "Pose Time..." command that sets it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "store/list_file.h"
#include "store/pose_time.h"
#include "tests/panel/panel_session.h"
#include "tests/support/file_bytes.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;

// What the value fields hold after "Default", as Record writes them.
constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";
// A line with no time of its own. Each tail below is appended right after its last comma, so the
// space before a time belongs to the tail.
constexpr const char* kSix = "1000, 1100, 1200, 1300, 1400, 1500,";
// The same six numbers as kSix, for building the frame a replay should send; change both together.
constexpr Pose kSixPose = {1000, 1100, 1200, 1300, 1400, 1500};

struct TimedLine {
  const char* name;
  const char* tail;  // after the six positions
};

class TimedLines : public PanelTest, public ::testing::WithParamInterface<TimedLine> {
 protected:
  void SetUp() override {
    Start();
    Connect();
    // ReWrite takes its positions from the value fields, so they are first brought to the known
    // values in kPose.
    ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  }
  [[nodiscard]] static std::string Timed() { return std::string(kSix) + GetParam().tail; }
};

// Every command keeps the line byte for byte; a six-value reader sees the same pose.
TEST_P(TimedLines, KeepTheirTimeThroughEveryCommand) {
  const std::string timed = Timed();
  // The neighbours are not poses at all, which does not matter to commands that only move or store
  // text.
  Fill({"a", timed, "c"}, 1);

  ASSERT_TRUE(Do([&] { form().Press(Command::ReWrite); }));
  // ReWrite replaces the six positions and leaves the tail as it was, even a tail that cannot be
  // read as a time.
  EXPECT_EQ(form().ListBox1.Line(1), kPose + std::string(GetParam().tail))
      << "ReWrite dropped what follows the positions";
  ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  EXPECT_EQ(form().ListBox1.Line(1), timed);

  ASSERT_TRUE(Do([&] { form().Press(Command::Top); }));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{timed, "a", "c"}));
  // Works on the selected line, so this also shows that the selection went to the top together
  // with the line.
  ASSERT_TRUE(Do([&] { form().Press(Command::CopyOne); }));
  EXPECT_EQ(frontEnd().clipboard, std::vector<std::string>{timed});

  // The replay sends the six positions, whatever follows them.
  ASSERT_TRUE(Do([&] { form().Modes.step.Click(); }));
  ASSERT_TRUE(Do([&] { form().Modes.replay.Click(); }));
  EXPECT_EQ(line().Received(), std::string(FrameText(BuildFrame(kSixPose, 400))));

  ASSERT_TRUE(Do([&] { form().Press(Command::Delete); }));
  ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{timed, "a", "c"}));

  const std::filesystem::path model = Folder() / "timed.txt";
  // One answer is used by the save and a second one by the load, both naming the same file.
  frontEnd().dialogAnswers.emplace_back(model);
  ASSERT_TRUE(Do([&] { form().Press(Command::SaveModel); }));
  EXPECT_EQ(test::ReadBytes(model), timed + "\r\na\r\nc\r\n");
  frontEnd().dialogAnswers.emplace_back(model);
  ASSERT_TRUE(Do([&] { form().Press(Command::LoadModel); }));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{timed, "a", "c"}));

  ASSERT_TRUE(Do([&] { form().Run(Command::Exit); }));
  EXPECT_EQ(test::ReadBytes(Folder() / "TMP"), timed + "\r\na\r\nc\r\n");
  EXPECT_TRUE(TakeErrors().empty());
}

// The tails include times that are out of range, malformed or followed by more values. 600000 is
// the longest time and 600001 the first beyond it, yet every row has to come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Panel, TimedLines,
    ::testing::Values(TimedLine{"Untimed", ""}, TimedLine{"Timed", " 900,"},
                      TimedLine{"AtOnce", " 0,"}, TimedLine{"Longest", " 600000,"},
                      TimedLine{"Beyond", " 600001,"}, TimedLine{"NotANumber", " x,"},
                      TimedLine{"NoComma", " 900"}, TimedLine{"Spaced", "  9 0 0 ,  "},
                      TimedLine{"MoreAfter", " 900, 5, 6,"}),
    test::RowName());

class PoseTimeCommand : public PanelTest {
 protected:
  void SetUp() override { Start(); }
  // Must come before the Run it is meant for. Without an answer waiting, the dialog counts as
  // cancelled. No value for `ms` stands for the default time.
  void Answer(std::optional<int> ms, bool allLines) {
    frontEnd().poseTimeAnswers.emplace_back(PoseTimeChoice{ms, allLines});
  }
  void Run() {
    ASSERT_TRUE(Do([&] { form().PoseTime1Click(); }));
  }
  // Returns the question of the latest dialog, so at least one must have been shown.
  [[nodiscard]] const PoseTimeQuestion& Offered() const {
    return frontEnd_->poseTimeOffered.back();
  }
};

std::string Timed(int ms) { return std::string(kSix) + " " + std::to_string(ms) + ","; }

TEST_F(PoseTimeCommand, SetsTheSelectedLinesTimeAsOneUndoStep) {
  // Changes only the lengths shown. The line without a time counts as 250, so 900 + 250 + 100
  // gives 1.25 s; with 600 in its place 1.6 s, and with 600 for all three 1.8 s.
  form().PlayConfig.defaultTimeMs = 250;
  Fill({Timed(900), kSix, Timed(100)}, 1);
  Answer(600, false);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(900), Timed(600), Timed(100)}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);

  const PoseTimeQuestion& question = Offered();
  // No value, since the selected line has no time of its own; the dialog does not pass the default
  // off as the line's.
  EXPECT_EQ(question.current, (PoseTimeChoice{std::nullopt, false}));
  EXPECT_TRUE(question.lineSelected);
  EXPECT_EQ(question.DefaultText(), "Default time (250 ms)");
  EXPECT_EQ(question.LengthText(question.current), "3 poses, 1.25 s");
  EXPECT_EQ(question.LengthText({600, false}), "3 poses, 1.6 s");
  EXPECT_EQ(question.LengthText({600, true}), "3 poses, 1.8 s");

  ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(900), kSix, Timed(100)}));
}

TEST_F(PoseTimeCommand, AllLinesSetsEveryLineAsOneUndoStep) {
  // A line that is no pose is passed over without an error when all lines are set, and does not
  // keep the others from changing.
  Fill({Timed(900), kSix, "not a pose", Timed(100)}, 3);
  Answer(300, true);
  Run();
  EXPECT_EQ(Offered().current, (PoseTimeChoice{100, false}));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(300), Timed(300), "not a pose", Timed(300)}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 3);
  // A single undo brings back all three changed lines, and the selection stays where it was.
  ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(900), kSix, "not a pose", Timed(100)}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 3);
}

TEST_F(PoseTimeCommand, ALineThatIsNoPoseKeepsItsTextAndSaysWhy) {
  Fill({kSix, "1, 2, 3,"}, 1);
  Answer(300, false);
  // Called directly because Run expects success. With just this line to set, a line that is no
  // pose is an error, not something to pass over.
  EXPECT_FALSE(Do([&] { form().PoseTime1Click(); }));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Line 2 holds 3 positions; a pose needs 6"});
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{kSix, "1, 2, 3,"}));
}

TEST_F(PoseTimeCommand, TheDefaultTimeTakesTheLinesOwnAway) {
  Fill({Timed(900), Timed(100)}, 0);
  // No time means taking the seventh value away together with the space before it, so the line
  // becomes exactly kSix again.
  Answer(std::nullopt, false);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{kSix, Timed(100)}));
  Answer(std::nullopt, true);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{kSix, kSix}));
}

TEST_F(PoseTimeCommand, WithNoLineSelectedEveryLineIsSet) {
  Fill({Timed(900), kSix}, -1);
  // The answer does not ask for all lines, yet both change: with none selected there is no single
  // line to apply it to.
  Answer(700000, false);
  Run();
  EXPECT_EQ(Offered().current, (PoseTimeChoice{std::nullopt, true}));
  EXPECT_FALSE(Offered().lineSelected);
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(600000), Timed(600000)}))
      << "a time beyond the longest is pulled into range";
}

TEST_F(PoseTimeCommand, CancelOrNoChangeMakesNoUndoStepAndAnEmptyListNoDialog) {
  Run();
  EXPECT_TRUE(frontEnd().poseTimeOffered.empty());
  Fill({Timed(900)}, 0);
  Run();  // cancelled
  // The time the line already has, given first for the line and then for all. The text stays the
  // same, so neither may leave an undo step.
  Answer(900, false);
  Run();
  Answer(900, true);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Timed(900)}));
  EXPECT_FALSE(form().ListHistory.CanUndo());
}

// `with700` is the full tail expected afterwards, so a lost or added byte in what follows the time
// fails the test.
struct TailCase {
  const char* name;
  const char* tail;     // after the six positions
  const char* with700;  // the tail once the time is 700
};

class PoseTimeTail : public PoseTimeCommand, public ::testing::WithParamInterface<TailCase> {
 protected:
  [[nodiscard]] static std::string Line() { return std::string(kSix) + GetParam().tail; }
};

// OK as the dialog came changes nothing, not even a time it cannot read; a time set changes the
// seventh number (or adds one) and keeps every other byte, for one line and for all.
TEST_P(PoseTimeTail, OnlyTheSeventhNumberChanges) {
  Fill({Line(), kPose}, 0);
  // Answers with the very time read from the line, as pressing OK on an untouched dialog would.
  Answer(ReadPoseTime(Line()).Ms(), false);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{Line(), kPose}));
  EXPECT_FALSE(form().ListHistory.CanUndo());

  const std::string set = std::string(kSix) + GetParam().with700;
  Answer(700, false);
  Run();
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{set, kPose}));
  // Brings the original tail back, so that setting all lines starts from the same text as setting
  // one.
  ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  Answer(700, true);
  Run();
  // The second line had no tail, so it gains " 700," after its last comma.
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{set, kPose + std::string(" 700,")}));
}

// A seventh value that is a number is replaced even when out of range, as with 600001. Words are
// no number, so the time goes in ahead of them and they stay.
INSTANTIATE_TEST_SUITE_P(Panel, PoseTimeTail,
                         ::testing::Values(TailCase{"Comment", " 900, // step 1",
                                                    " 700, // step 1"},
                                           TailCase{"EighthValue", " 900, 8,", " 700, 8,"},
                                           TailCase{"Words", " left foot up", " 700, left foot up"},
                                           TailCase{"Unreadable", " 600001,", " 700,"},
                                           TailCase{"UnreadableWithMore", " 600001, x", " 700, x"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
