// Record, ReWrite, Delete, TOP, Clear, Copy One and Copy All.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using Lines = std::vector<std::string>;

// What the value fields hold after "Default", recorded.
constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";

class PoseListCommands : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  }
};

struct ListCase {
  const char* name;
  Command command;
  PoseLines lines;
  int selected;
  PoseLines linesAfter;
  int selectedAfter;
  Lines clipboard;
  const char* error;  // empty: none
};

class ListCommand : public PoseListCommands, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCommand, EditsTheLinesAndTheSelection) {
  const ListCase& c = GetParam();
  Fill(c.lines, c.selected);

  Do([&] { form().Press(c.command); });

  EXPECT_EQ(form().ListBox1.Lines(), c.linesAfter);
  EXPECT_EQ(form().ListBox1.ItemIndex(), c.selectedAfter);
  EXPECT_EQ(frontEnd().clipboard, c.clipboard);
  const Lines errors = TakeErrors();
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    EXPECT_EQ(errors, Lines{c.error});
  }
}

PoseLines Five() { return {"a", "b", "c", "d", "e"}; }

INSTANTIATE_TEST_SUITE_P(
    Command, ListCommand,
    ::testing::Values(
        ListCase{"RecordAppendsAndSelects",
                 Command::Record,
                 {"a", "b"},
                 0,
                 {"a", "b", kPose},
                 2,
                 {},
                 ""},
        ListCase{"ReWriteWithNothingSelectedAppends",
                 Command::ReWrite,
                 {"a", "b"},
                 -1,
                 {"a", "b", kPose},
                 -1,
                 {},
                 ""},
        ListCase{"ReWriteReplacesTheThirdOfFive",
                 Command::ReWrite,
                 Five(),
                 2,
                 {"a", "b", kPose, "d", "e"},
                 2,
                 {},
                 ""},
        ListCase{"DeleteLastOfFiveSelectsTheNewLast",
                 Command::Delete,
                 Five(),
                 4,
                 {"a", "b", "c", "d"},
                 3,
                 {},
                 ""},
        ListCase{"DeleteSelectsTheFollowingLine",
                 Command::Delete,
                 Five(),
                 1,
                 {"a", "c", "d", "e"},
                 1,
                 {},
                 ""},
        ListCase{"DeleteTheOnlyLine", Command::Delete, {"a"}, 0, {}, -1, {}, ""},
        ListCase{
            "DeleteWithNothingSelected", Command::Delete, {"a", "b"}, -1, {"a", "b"}, -1, {}, ""},
        ListCase{"DeleteOnAnEmptyList", Command::Delete, {}, -1, {}, -1, {}, ""},
        ListCase{"TopOnTheFirstLine", Command::Top, {"a", "b"}, 0, {"a", "b"}, 0, {}, ""},
        ListCase{"TopWithNothingSelected", Command::Top, {"a", "b"}, -1, {"a", "b"}, -1, {}, ""},
        ListCase{
            "TopMovesLineFourUp", Command::Top, Five(), 3, {"a", "b", "d", "c", "e"}, 2, {}, ""},
        ListCase{"Clear", Command::Clear, {"a", "b"}, 1, {}, -1, {}, ""},
        ListCase{"CopyOne", Command::CopyOne, {"a", "b"}, 1, {"a", "b"}, 1, {"b"}, ""},
        ListCase{"CopyOneWithNothingSelected",
                 Command::CopyOne,
                 {"a", "b"},
                 -1,
                 {"a", "b"},
                 -1,
                 {},
                 "List index out of bounds (-1)"},
        ListCase{"CopyOneOnAnEmptyList", Command::CopyOne, {}, -1, {}, -1, {}, ""},
        ListCase{"CopyAllEndsEveryLine",
                 Command::CopyAll,
                 {"a", "b"},
                 0,
                 {"a", "b"},
                 0,
                 {"a\r\nb\r\n"},
                 ""},
        ListCase{"CopyAllOnAnEmptyList", Command::CopyAll, {}, -1, {}, -1, {}, ""}),
    test::RowName());

TEST_F(PoseListCommands, RecordStoresTheFieldsAsTypedEvenBeyondTheSlider) {
  TypeOver(form().Joint(1).Value, "2900");
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));

  const std::string typed = "2900, 1428, 1414, 1407, 2070, 2178,";
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{typed, typed}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), 664);
}

}  // namespace
}  // namespace tarvik
