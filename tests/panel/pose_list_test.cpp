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
    ASSERT_TRUE(Do([&] { form().Button3.Click(); }));
  }
  void Fill(PoseLines lines, int selected) {
    ASSERT_TRUE(Do([&] {
      form().ListBox1.SetLines(std::move(lines));
      form().ListBox1.SetItemIndex(selected);
    }));
  }
};

struct ListCase {
  const char* name;
  int button;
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

  Do([&] { form().ButtonNumber(c.button).Click(); });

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

constexpr int kRecord = 2;
constexpr int kClear = 6;
constexpr int kDelete = 7;
constexpr int kCopyOne = 8;
constexpr int kCopyAll = 9;
constexpr int kTop = 10;
constexpr int kReWrite = 13;

PoseLines Five() { return {"a", "b", "c", "d", "e"}; }

INSTANTIATE_TEST_SUITE_P(
    Command, ListCommand,
    ::testing::Values(
        ListCase{"RecordAppendsAndSelects", kRecord, {"a", "b"}, 0, {"a", "b", kPose}, 2, {}, ""},
        ListCase{"ReWriteWithNothingSelectedAppends",
                 kReWrite,
                 {"a", "b"},
                 -1,
                 {"a", "b", kPose},
                 -1,
                 {},
                 ""},
        ListCase{"ReWriteReplacesTheThirdOfFive",
                 kReWrite,
                 Five(),
                 2,
                 {"a", "b", kPose, "d", "e"},
                 2,
                 {},
                 ""},
        ListCase{"DeleteLastOfFiveSelectsTheNewLast",
                 kDelete,
                 Five(),
                 4,
                 {"a", "b", "c", "d"},
                 3,
                 {},
                 ""},
        ListCase{
            "DeleteSelectsTheFollowingLine", kDelete, Five(), 1, {"a", "c", "d", "e"}, 1, {}, ""},
        ListCase{"DeleteTheOnlyLine", kDelete, {"a"}, 0, {}, -1, {}, ""},
        ListCase{"DeleteWithNothingSelected", kDelete, {"a", "b"}, -1, {"a", "b"}, -1, {}, ""},
        ListCase{"DeleteOnAnEmptyList", kDelete, {}, -1, {}, -1, {}, ""},
        ListCase{"TopOnTheFirstLine", kTop, {"a", "b"}, 0, {"a", "b"}, 0, {}, ""},
        ListCase{"TopWithNothingSelected", kTop, {"a", "b"}, -1, {"a", "b"}, -1, {}, ""},
        ListCase{"TopMovesLineFourUp", kTop, Five(), 3, {"a", "b", "d", "c", "e"}, 2, {}, ""},
        ListCase{"Clear", kClear, {"a", "b"}, 1, {}, -1, {}, ""},
        ListCase{"CopyOne", kCopyOne, {"a", "b"}, 1, {"a", "b"}, 1, {"b"}, ""},
        ListCase{"CopyOneWithNothingSelected",
                 kCopyOne,
                 {"a", "b"},
                 -1,
                 {"a", "b"},
                 -1,
                 {},
                 "List index out of bounds (-1)"},
        ListCase{"CopyOneOnAnEmptyList", kCopyOne, {}, -1, {}, -1, {}, ""},
        ListCase{
            "CopyAllEndsEveryLine", kCopyAll, {"a", "b"}, 0, {"a", "b"}, 0, {"a\r\nb\r\n"}, ""},
        ListCase{"CopyAllOnAnEmptyList", kCopyAll, {}, -1, {}, -1, {}, ""}),
    test::RowName());

TEST_F(PoseListCommands, RecordStoresTheFieldsAsTypedEvenBeyondTheSlider) {
  TypeOver(form().Edit1, "2900");
  ASSERT_TRUE(Do([&] { form().Button2.Click(); }));
  ASSERT_TRUE(Do([&] { form().Button2.Click(); }));

  const std::string typed = "2900, 1428, 1414, 1407, 2070, 2178,";
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{typed, typed}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_EQ(form().TrackBar1.Position(), 664);
}

}  // namespace
}  // namespace tarvik
