// Record, ReWrite, Delete, TOP, Clear, Copy One and Copy All.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/list_file.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using Lines = std::vector<std::string>;

// What the value fields hold after "Default", recorded.
constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";

// A started panel with Default pressed, so that the value fields hold the numbers written in
// kPose. Record and ReWrite build their line from those fields, which makes their result known in
// advance; the tables below rely on it. No connection is opened, since these commands work on the
// list alone.
class PoseListCommands : public PanelTest {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  }
};

// One command on one list: what the list holds and which line is selected before and after, -1
// being none. The clipboard has one entry for each copy made, so an empty one means that nothing
// was copied, not that an empty text was.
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

  // The result is not checked, because one row expects the command to fail; the errors compared
  // below tell the two outcomes apart.
  Do([&] { form().Press(c.command); });

  EXPECT_EQ(form().ListBox1.Lines(), c.linesAfter);
  EXPECT_EQ(form().ListBox1.ItemIndex(), c.selectedAfter);
  EXPECT_EQ(frontEnd().clipboard, c.clipboard);
  const Lines errors = TakeErrors();
  // Compared as a std::string, so that the characters count and not the address of the literal.
  if (std::string(c.error).empty()) {
    // The message is built only when the check fails, and then there is a first error to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    EXPECT_EQ(errors, Lines{c.error});
  }
}

PoseLines Five() { return {"a", "b", "c", "d", "e"}; }

// Record selects the line it adds, while ReWrite with nothing selected adds one and leaves the
// selection at -1. Delete keeps the index, so the following line moves into it, except at the end,
// where 4 becomes 3. Top moves a line up by one place, from 3 to 2, not to the head of the list.
// Copy One with no selection is an error only if there are lines; on an empty list it does
// nothing.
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

// Record takes the text of the fields, not the slider positions: 2900 is stored while the slider
// stays at 664. The second Record adds the same line again, since equal lines are not merged, and
// the selection moves on to it.
TEST_F(PoseListCommands, RecordStoresTheFieldsAsTypedEvenBeyondTheSlider) {
  TypeOver(form().Joint(1).Value, "2900");
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));

  const std::string typed = "2900, 1428, 1414, 1407, 2070, 2178,";
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{typed, typed}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), 664);
}

// A list the program could not read back once stored is never made: the command that would
// cross a limit is refused, naming it, and the list stays as it was. The limits are made small
// here; the real ones are kMaxStoredSize.
struct FullCase {
  const char* name;
  Command command;
  // The number of lines first, then the bytes the list takes once stored, where a line counts its
  // characters and two more for CR LF.
  StoredSize most;
  PoseLines lines;
  int selected;
  // Written to the model file in each row, but of use only to the load row; the others leave it
  // empty.
  const char* loaded;  // the model file a Load reads
  const char* error;
};

// Each row sets a limit that the starting list keeps and the command would cross, by one line or
// by one byte. The refusal has to come before the list is touched, so both the lines and the
// selection are compared with what was filled in.
class FullList : public PoseListCommands, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullList, RefusesTheCommandThatWouldCrossALimit) {
  const FullCase& c = GetParam();
  // Set before the list is filled, so the starting lines have to fit too: "a" and "b" take 2 lines
  // and 6 bytes.
  form().ListBox1.SetMostStored(c.most);
  Fill(c.lines, c.selected);
  const std::filesystem::path model = Folder() / "model.txt";
  test::WriteBytes(model, c.loaded);
  // Queued for all rows; only the load opens the dialog that takes it.
  frontEnd().dialogAnswers.emplace_back(model);

  EXPECT_FALSE(Do([&] { form().Press(c.command); }));

  EXPECT_EQ(TakeErrors(), Lines{c.error});
  EXPECT_EQ(form().ListBox1.Lines(), c.lines);
  EXPECT_EQ(form().ListBox1.ItemIndex(), c.selected);
}

// ReWrite counts the list as it would be afterwards: the 3 bytes of "a" go and the pose's 34 and
// CR LF come, 36 against a limit of 35. With nothing selected it adds a line, so the limit on
// lines applies as for Record. The loaded "abc" and "de" take 5 + 4 = 9 bytes against 8.
INSTANTIATE_TEST_SUITE_P(
    Limit, FullList,
    ::testing::Values(FullCase{"RecordBeyondTheLines",
                               Command::Record,
                               {2, 1000},
                               {"a", "b"},
                               0,
                               "",
                               "The list is full: it holds at most 2 lines"},
                      // Two lines of 3 bytes stored, and the pose's 34 and CR LF: 42.
                      FullCase{"RecordBeyondTheBytes",
                               Command::Record,
                               {10, 41},
                               {"a", "b"},
                               1,
                               "",
                               "The list is full: stored, it takes at most 41 bytes"},
                      FullCase{"ReWriteGrowingALine",
                               Command::ReWrite,
                               {10, 35},
                               {"a"},
                               0,
                               "",
                               "The list is full: stored, it takes at most 35 bytes"},
                      FullCase{"ReWriteWithNothingSelected",
                               Command::ReWrite,
                               {2, 1000},
                               {"a", "b"},
                               -1,
                               "",
                               "The list is full: it holds at most 2 lines"},
                      // 7 bytes read with LF alone, 9 once stored with CR LF.
                      FullCase{"LoadOfLineFeedsGrowingWhenStored",
                               Command::LoadModel,
                               {10, 8},
                               {"a"},
                               0,
                               "abc\nde\n",
                               "The list is full: stored, it takes at most 8 bytes"}),
    test::RowName());

TEST_F(PoseListCommands, ARecordThatFitsExactlyIsKept) {
  // Three lines and 42 bytes are exactly what the list takes after the Record, so both limits are
  // inclusive. With one byte less, the same Record is refused in the table above.
  form().ListBox1.SetMostStored({3, 3 + 3 + 36});
  Fill({"a", "b"}, 0);

  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));

  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"a", "b", kPose}));
}

}  // namespace
}  // namespace tarvik
