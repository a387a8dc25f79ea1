// Undo and Redo over every change of the pose list, and what the history holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "panel/undo_history.h"
#include "store/list_file.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;

constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";
constexpr Command kRecord = Command::Record;
constexpr Command kClear = Command::Clear;
constexpr Command kDelete = Command::Delete;
constexpr Command kTop = Command::Top;
constexpr Command kLoad = Command::LoadModel;
constexpr Command kReWrite = Command::ReWrite;

struct ListState {
  PoseLines lines;
  int selected = -1;
  friend bool operator==(const ListState&, const ListState&) = default;
};

class Undo : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  }
  ListState State() { return {form().ListBox1.Lines(), form().ListBox1.ItemIndex()}; }
  // A model file the next Load dialog is answered with.
  void OfferModel(const std::string& name, const PoseLines& lines) {
    SaveListFile(Folder() / name, lines);
    frontEnd().dialogAnswers.emplace_back(Folder() / name);
  }
  void Press(Command command) {
    ASSERT_TRUE(Do([&] { form().Press(command); }));
  }
  void UndoOnce() {
    ASSERT_TRUE(Do([&] { form().Undo1Click(); }));
  }
  void RedoOnce() {
    ASSERT_TRUE(Do([&] { form().Redo1Click(); }));
  }
};

struct CommandCase {
  const char* name;
  Command command;
  PoseLines lines;
  int selected;
  bool changes;  // false: the command changes nothing, and leaves nothing to undo
};

class UndoCommand : public Undo, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(UndoCommand, StepsBackAndForthWithTheSelection) {
  const CommandCase& c = GetParam();
  Fill(c.lines, c.selected);
  if (c.command == kLoad && c.changes) {
    OfferModel("walk", {"1, 2, 3, 4, 5, 6,", "6, 5, 4, 3, 2, 1,"});
  }
  const ListState before = State();
  Press(c.command);
  const ListState after = State();
  EXPECT_TRUE(TakeErrors().empty());
  ASSERT_EQ(form().ListHistory.CanUndo(), c.changes);
  if (!c.changes) {
    EXPECT_EQ(after, before);
    return;
  }
  ASSERT_NE(after, before);

  UndoOnce();
  EXPECT_EQ(State(), before);
  EXPECT_FALSE(form().ListHistory.CanUndo());
  RedoOnce();
  EXPECT_EQ(State(), after);
  EXPECT_FALSE(form().ListHistory.CanRedo());
  UndoOnce();
  EXPECT_EQ(State(), before);
  // Nothing more to take: both leave the list alone.
  UndoOnce();
  EXPECT_EQ(State(), before);
  RedoOnce();
  RedoOnce();
  EXPECT_EQ(State(), after);
}

PoseLines Five() { return {"a", "b", "c", "d", "e"}; }

INSTANTIATE_TEST_SUITE_P(
    Command, UndoCommand,
    ::testing::Values(CommandCase{"RecordOnAnEmptyList", kRecord, {}, -1, true},
                      CommandCase{"RecordWithALineSelected", kRecord, Five(), 1, true},
                      CommandCase{"ReWriteTheSelectedLine", kReWrite, Five(), 2, true},
                      CommandCase{"ReWriteWithNothingSelected", kReWrite, Five(), -1, true},
                      CommandCase{"DeleteInTheMiddle", kDelete, Five(), 1, true},
                      CommandCase{"DeleteTheLast", kDelete, Five(), 4, true},
                      CommandCase{"DeleteTheOnlyLine", kDelete, {"a"}, 0, true},
                      CommandCase{"DeleteWithNothingSelected", kDelete, Five(), -1, false},
                      CommandCase{"TopOfTheFourth", kTop, Five(), 3, true},
                      CommandCase{"TopOfTheFirst", kTop, Five(), 0, false},
                      CommandCase{"ClearWithASelection", kClear, Five(), 2, true},
                      CommandCase{"ClearAnEmptyList", kClear, {}, -1, false},
                      CommandCase{"LoadOverALine", kLoad, Five(), 3, true},
                      CommandCase{"LoadCancelled", kLoad, Five(), 3, false}),
    test::RowName());

TEST_F(Undo, AFailedLoadLeavesNothingToUndo) {
  Fill(Five(), 1);
  frontEnd().dialogAnswers.emplace_back(Folder() / "missing");
  Do([&] { form().Run(Command::LoadModel); });
  EXPECT_EQ(TakeErrors().size(), 1U);
  EXPECT_FALSE(form().ListHistory.CanUndo());
  EXPECT_EQ(State(), (ListState{Five(), 1}));
}

// Every command in turn, then all the way back and all the way forward again.
TEST_F(Undo, AMixedSequenceUndoesAndRedoesInOrder) {
  Fill({"a", "b"}, 0);
  std::vector<ListState> states{State()};
  const std::vector<std::function<void()>> commands = {
      [&] { Press(kRecord); },
      [&] { Press(kTop); },
      [&] { Press(kTop); },
      [&] { Do([&] { form().ListBox1.SetItemIndex(2); }); },
      [&] { Press(kDelete); },
      [&] {
        TypeOver(form().Joint(3).Value, "2000");
        Press(kReWrite);
      },
      [&] { Press(kClear); },
      [&] { Press(kRecord); },
      [&] {
        OfferModel("m", {"x", "y", "z"});
        Press(kLoad);
      },
      [&] { Do([&] { form().ListBox1.SetItemIndex(1); }); },
      [&] { Press(kDelete); },
  };
  // Right after each step, and right before the next: selecting a line is not a change of the
  // list and makes no step, but Undo gives back the selection the next change started from.
  std::vector<ListState> after{State()};
  std::vector<ListState> before{State()};
  for (const auto& command : commands) {
    command();
    if (State().lines != after.back().lines) {
      after.push_back(State());
      before.push_back(State());
    } else {
      before.back() = State();
    }
  }
  ASSERT_EQ(form().ListHistory.UndoSteps(), after.size() - 1);

  for (std::size_t i = after.size() - 1; i-- > 0;) {
    UndoOnce();
    EXPECT_EQ(State(), before[i]) << "undo back to step " << i;
  }
  for (std::size_t i = 1; i < after.size(); ++i) {
    RedoOnce();
    EXPECT_EQ(State(), after[i]) << "redo to step " << i;
  }
}

TEST_F(Undo, ANewChangeAfterUndoDropsTheRedoSteps) {
  Fill(Five(), 0);
  Press(kDelete);
  Press(kDelete);
  UndoOnce();
  ASSERT_TRUE(form().ListHistory.CanRedo());
  Press(kRecord);
  EXPECT_FALSE(form().ListHistory.CanRedo());
  RedoOnce();
  EXPECT_EQ(State(), (ListState{{"b", "c", "d", "e", kPose}, 4}));
  UndoOnce();
  UndoOnce();
  EXPECT_EQ(State(), (ListState{Five(), 0}));
}

TEST_F(Undo, KeepsAtLeastAHundredSteps) {
  for (int i = 0; i < 150; ++i) {
    Press(kRecord);
  }
  for (int i = 0; i < 150; ++i) {
    UndoOnce();
  }
  EXPECT_EQ(State(), (ListState{{}, -1}));
}

TEST_F(Undo, IsNotKeptAcrossRuns) {
  Press(kRecord);
  ASSERT_TRUE(Do([&] { form().Run(Command::Exit); }));
  Restart();
  EXPECT_FALSE(form().ListHistory.CanUndo());
  UndoOnce();
  EXPECT_EQ(State(), (ListState{{kPose}, -1}));
}

// The history alone, with small bounds.
TEST(UndoHistoryBounds, DropsTheOldestStepsPastTheCount) {
  PoseList list("ListBox1");
  UndoHistory history(3, UndoHistory::kByteBudget);
  for (const char* line : {"a", "b", "c", "d", "e"}) {
    list.Add(line);
    history.Inserted(list, list.Count() - 1, -1);
  }
  EXPECT_EQ(history.UndoSteps(), 3U);
  while (history.CanUndo()) {
    history.Undo(list);
  }
  EXPECT_EQ(list.Lines(), (PoseLines{"a", "b"}));
}

TEST(UndoHistoryBounds, KeepsTheNewestStepEvenPastTheBytes) {
  PoseList list("ListBox1");
  UndoHistory history(UndoHistory::kMaxSteps, 1);
  list.SetLines(PoseLines(1000, kPose));
  history.ReplacedAll(list, list.ExchangeLines(PoseLines()), -1);
  EXPECT_EQ(history.UndoSteps(), 1U);
  list.Add("a");
  history.Inserted(list, 0, -1);
  EXPECT_EQ(history.UndoSteps(), 1U);
  EXPECT_LT(history.HeldBytes(), 1000U);
}

// The rule README gives: the steps share the byte budget, so one long line's steps leave room
// for few others, however few steps there are.
TEST(UndoHistoryBounds, ALongLinesStepsLeaveRoomForFewOthers) {
  PoseList list("ListBox1");
  UndoHistory history(UndoHistory::kMaxSteps, 64U << 10U);
  for (int i = 0; i < 100; ++i) {
    list.Add(kPose);
    history.Inserted(list, list.Count() - 1, -1);
  }
  EXPECT_EQ(history.UndoSteps(), 100U);
  const std::string before(list.Line(0));
  list.Delete(0);
  list.Insert(0, std::string(60U << 10U, '1'));
  history.Replaced(list, 0, before, -1);
  EXPECT_EQ(history.UndoSteps(), 101U) << "a short line replaced costs one line";
  const std::string longLine(list.Line(0));
  list.Delete(0);
  list.Insert(0, kPose);
  history.Replaced(list, 0, longLine, -1);
  EXPECT_LT(history.UndoSteps(), 100U);
  EXPECT_GT(history.UndoSteps(), 1U);
  list.Delete(0);
  history.Erased(list, 0, std::string(70U << 10U, '2'), -1);
  EXPECT_EQ(history.UndoSteps(), 1U) << "a step past the budget is the only one kept";
}

// Steps of different kinds pass through a full history: what is counted stays what is held, so
// the oldest steps give way one by one and the history never collapses.
TEST(UndoHistoryBounds, AFullHistoryOfMixedStepsKeepsEveryStep) {
  PoseList list("ListBox1");
  UndoHistory history;
  for (int i = 0; i < 1000; ++i) {
    list.Add(kPose);
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 1000; ++i) {
      list.Add(kPose);
      history.Inserted(list, list.Count() - 1, -1);
    }
    for (int index = list.Count() - 1; index > list.Count() - 2001; --index) {
      history.MovedUp(list, index, index);
    }
  }
  ASSERT_EQ(history.UndoSteps(), UndoHistory::kMaxSteps);
  EXPECT_LT(history.HeldBytes(), UndoHistory::kMaxSteps * 256);
  for (int i = 0; i < 150; ++i) {
    history.Undo(list);
  }
  EXPECT_EQ(history.UndoSteps(), UndoHistory::kMaxSteps - 150);
  EXPECT_EQ(history.RedoSteps(), 150U);
}

// A million lines: the steps hold what changed, a Clear moves the list in, and the bytes stay
// within the budget however many whole lists pass through.
class UndoMillion : public Undo {
 protected:
  static constexpr std::size_t kLines = 1000000;
  static constexpr std::size_t kSmallStep = 1024;
};

TEST_F(UndoMillion, LineStepsHoldOneLineAndClearMovesTheList) {
  Fill(PoseLines(kLines, kPose), 500000);
  for (const Command command : {kRecord, kTop, kDelete, kReWrite}) {
    const std::size_t held = form().ListHistory.HeldBytes();
    Press(command);
    EXPECT_LT(form().ListHistory.HeldBytes() - held, kSmallStep)
        << "command " << static_cast<int>(command);
  }
  const char* firstByte = form().ListBox1.Lines()[0].data();
  // Grown by the Record, as a buffer grows.
  const std::size_t clearedBytes = form().ListBox1.Lines().HeldBytes();
  Press(kClear);
  // The list's own buffer, moved in; the budget makes the line steps before it give way.
  EXPECT_GE(form().ListHistory.HeldBytes(), clearedBytes);
  EXPECT_LE(form().ListHistory.HeldBytes(), clearedBytes + kSmallStep);
  EXPECT_EQ(form().ListHistory.UndoSteps(), 1U);
  UndoOnce();
  // The same buffer is back: moved twice, copied never.
  EXPECT_EQ(form().ListBox1.Lines()[0].data(), firstByte);
  EXPECT_EQ(form().ListBox1.Count(), static_cast<int>(kLines));
  EXPECT_LT(form().ListHistory.HeldBytes(), 4 * kSmallStep);
}

TEST_F(UndoMillion, WholeListsStayWithinTheBudget) {
  SaveListFile(Folder() / "big", PoseLines(kLines, kPose));
  std::size_t mostHeld = 0;
  std::size_t listBytes = 0;
  for (int round = 0; round < 3; ++round) {
    frontEnd().dialogAnswers.emplace_back(Folder() / "big");
    Press(kLoad);
    listBytes = std::max(listBytes, form().ListBox1.Lines().HeldBytes());
    mostHeld = std::max(mostHeld, form().ListHistory.HeldBytes());
    Press(kClear);
    mostHeld = std::max(mostHeld, form().ListHistory.HeldBytes());
  }
  EXPECT_EQ(form().ListBox1.Count(), 0);
  EXPECT_LE(mostHeld, UndoHistory::kByteBudget + listBytes);
  UndoOnce();
  EXPECT_EQ(form().ListBox1.Count(), static_cast<int>(kLines));
}

}  // namespace
}  // namespace tarvik
