// The commands on a range of lines chosen in the Motion window: Set Time, Mirror Lines, Duplicate
// Lines and Delete Lines change just the range (or add after it), each as one Undo step, and are
// enabled only while a range is chosen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/pose_time.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using test::PanelTest;

// The first half of a step: offsets from the default pose (664, 1428, 1414, 1407, 2070, 2178) on
// the right leg's joints, a line that is no pose, and times with a comment to keep.
PoseLines HalfStep() {
  return {"664, 1428, 1414, 1407, 2070, 2178, 300,",
          "664, 1428, 1414, 1407, 2070, 2278, 400, // lift right",
          "664, 1528, 1414, 1407, 2070, 2178, 500,",
          "not a pose",
          "664, 1428, 1414, 1507, 2070, 2178,",
          "664, 1428, 1414, 1407, 2070, 2178, 900,"};
}

class RangeCommands : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    Fill(HalfStep(), 5);
  }
  void Run(Command command) {
    ASSERT_TRUE(Do([&] { form().Run(command); }));
  }
  // One Undo gives the list back as it was, and Redo the change again.
  void ExpectOneUndoStep(const PoseLines& after) {
    Run(Command::Undo);
    EXPECT_EQ(form().ListBox1.Lines(), HalfStep());
    EXPECT_EQ(form().ListBox1.ItemIndex(), 5);
    Run(Command::Redo);
    EXPECT_EQ(form().ListBox1.Lines(), after);
  }
};

TEST_F(RangeCommands, AreEnabledOnlyWhileARangeIsChosen) {
  for (const Command command :
       {Command::SetTime, Command::MirrorLines, Command::DuplicateLines, Command::DeleteLines}) {
    form().MotionRange.reset();
    EXPECT_FALSE(form().CommandEnabled(command));
    Run(command);
    EXPECT_EQ(form().ListBox1.Lines(), HalfStep());
    form().MotionRange = LineRange{1, 4};
    EXPECT_TRUE(form().CommandEnabled(command));
    // A range left past the list's end by a shorter list is no range.
    form().MotionRange = LineRange{6, 9};
    EXPECT_FALSE(form().CommandEnabled(command));
  }
  EXPECT_EQ(form().RangeNow(), std::nullopt);
  form().MotionRange = LineRange{4, 9};
  EXPECT_EQ(form().RangeNow(), (LineRange{4, 5}));
}

// The second half of the gait in one command: the four lines' mirrored copies after them, each
// with its own time and what follows it; a line that is no pose copied as it is.
TEST_F(RangeCommands, MirrorLinesAppendsTheMirroredCopiesWithTheirTimes) {
  form().MotionRange = LineRange{1, 4};
  Run(Command::MirrorLines);
  const PoseLines after = {HalfStep()[0],
                           HalfStep()[1],
                           HalfStep()[2],
                           HalfStep()[3],
                           HalfStep()[4],
                           "764, 1428, 1414, 1407, 2070, 2178, 400, // lift right",
                           "664, 1428, 1414, 1407, 2170, 2178, 500,",
                           "not a pose",
                           "664, 1428, 1514, 1407, 2070, 2178,",
                           HalfStep()[5]};
  EXPECT_EQ(form().ListBox1.Lines(), after);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 9);
  EXPECT_EQ(form().RangeNow(), (LineRange{5, 8}));
  ExpectOneUndoStep(after);
}

TEST_F(RangeCommands, SetTimeSetsJustTheRangesLines) {
  form().MotionRange = LineRange{1, 2};
  frontEnd().poseTimeAnswers.emplace_back(PoseTimeChoice{250, false});
  Run(Command::SetTime);
  ASSERT_EQ(frontEnd().poseTimeOffered.size(), 1U);
  EXPECT_EQ(frontEnd().poseTimeOffered[0].current.ms, 400);
  // The length the dialog shows counts the time for both lines of the range.
  const int defaultMs = form().PlayConfig.defaultTimeMs;
  EXPECT_EQ(frontEnd().poseTimeOffered[0].LengthText({250, false}),
            MotionLengthText({6, 300 + 2 * 250 + 2 * defaultMs + 900}));
  for (int i = 0; i < form().ListBox1.Count(); ++i) {
    if (i == 1 || i == 2) {
      EXPECT_EQ(ReadPoseTime(form().ListBox1.Line(i)).Ms(), 250) << i;
    } else {
      EXPECT_EQ(form().ListBox1.Line(i), HalfStep()[static_cast<std::size_t>(i)]) << i;
    }
  }
  ExpectOneUndoStep(form().ListBox1.Lines());
  // Cancelled, nothing changes.
  Run(Command::SetTime);
  EXPECT_EQ(ReadPoseTime(form().ListBox1.Line(1)).Ms(), 250);
}

TEST_F(RangeCommands, DuplicateAndDeleteLinesActOnTheRange) {
  form().MotionRange = LineRange{0, 1};
  Run(Command::DuplicateLines);
  const PoseLines doubled = {HalfStep()[0], HalfStep()[1], HalfStep()[0], HalfStep()[1],
                             HalfStep()[2], HalfStep()[3], HalfStep()[4], HalfStep()[5]};
  EXPECT_EQ(form().ListBox1.Lines(), doubled);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 7);
  ExpectOneUndoStep(doubled);

  form().MotionRange = LineRange{3, 6};
  Run(Command::DeleteLines);
  const PoseLines left = {HalfStep()[0], HalfStep()[1], HalfStep()[0], HalfStep()[5]};
  EXPECT_EQ(form().ListBox1.Lines(), left);
  // The selected line stays selected where it went; the range is gone with its lines.
  EXPECT_EQ(form().ListBox1.ItemIndex(), 3);
  EXPECT_EQ(form().RangeNow(), std::nullopt);
  Run(Command::Undo);
  EXPECT_EQ(form().ListBox1.Lines(), doubled);
}

}  // namespace
}  // namespace tarvik
