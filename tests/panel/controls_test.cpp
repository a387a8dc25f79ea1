/*
 * Checks the panel's controls one at a time, each built directly and without a form. Hooks such as
 * OnChange and OnInvalidate are attached after construction and count or record calls, so the
 * tests see both the resulting state and whether anyone was told of it. Across the controls, a
 * request that changes nothing stays silent, and a value out of range is clamped, ignored, treated
 * as no selection or thrown as an Error, depending on the control and the call.
 */
#include "panel/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// Picks the one setter a row calls with its `value`, so a single table covers all three.
enum class SliderOp { kPosition, kMin, kMax };

struct SliderCase {
  const char* name;
  int startPosition;
  SliderOp op;
  int value;
  // Expected after the call; `notifications` is how often OnChange ran.
  int min, max, position;
  int notifications;
};

class SliderRules : public ::testing::TestWithParam<SliderCase> {};

// A position is clamped into the range, but a Min above Max or a Max below Min is ignored whole. A
// limit equal to the other is accepted, as in MinAtMaxPins. A new limit moves the position only if
// it would fall outside: Min 900 pulls 600 up to 900 with one notification, but leaves 1600 alone
// with none.
TEST_P(SliderRules, KeepTheRangeAndNotifyOnlyOnAChangedPosition) {
  const SliderCase& c = GetParam();
  Slider slider("TrackBar1", 400, 2800, c.startPosition);
  std::vector<int> seen;
  // The notification must already see the new position.
  slider.OnChange = [&] { seen.push_back(slider.Position()); };

  switch (c.op) {
    case SliderOp::kPosition:
      slider.SetPosition(c.value);
      break;
    case SliderOp::kMin:
      slider.SetMin(c.value);
      break;
    case SliderOp::kMax:
      slider.SetMax(c.value);
      break;
  }

  EXPECT_EQ(slider.Min(), c.min);
  EXPECT_EQ(slider.Max(), c.max);
  EXPECT_EQ(slider.Position(), c.position);
  // The count comes first, as the loop below would pass on an empty list.
  ASSERT_EQ(static_cast<int>(seen.size()), c.notifications);
  for (const int position : seen) {
    EXPECT_EQ(position, c.position);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slider, SliderRules,
    ::testing::Values(
        SliderCase{"AboveMaxClamps", 1600, SliderOp::kPosition, 3000, 400, 2800, 2800, 1},
        SliderCase{"AboveMaxAlreadyAtMax", 2800, SliderOp::kPosition, 3000, 400, 2800, 2800, 0},
        SliderCase{"BelowMinClamps", 1600, SliderOp::kPosition, 100, 400, 2800, 400, 1},
        SliderCase{"SamePosition", 1600, SliderOp::kPosition, 1600, 400, 2800, 1600, 0},
        SliderCase{"MinAboveMaxIgnored", 1600, SliderOp::kMin, 2900, 400, 2800, 1600, 0},
        SliderCase{"MinBelowPosition", 1600, SliderOp::kMin, 900, 900, 2800, 1600, 0},
        SliderCase{"MinPullsPositionUp", 600, SliderOp::kMin, 900, 900, 2800, 900, 1},
        SliderCase{"MinAtMaxPins", 1600, SliderOp::kMin, 2800, 2800, 2800, 2800, 1},
        SliderCase{"MaxBelowMinIgnored", 1600, SliderOp::kMax, 300, 400, 2800, 1600, 0},
        SliderCase{"MaxPullsPositionDown", 1600, SliderOp::kMax, 1000, 400, 1000, 1000, 1}),
    test::RowName());

TEST(Field, NotifiesOnlyWhenTheTextChangesAndKeepsToItsMaxLength) {
  Field field("Edit9", "SERVO 1");
  field.SetMaxLength(10);
  int changes = 0;
  field.OnChange = [&] { ++changes; };

  field.SetText("SERVO 1");
  EXPECT_EQ(changes, 0);
  field.SetText("Left knee joint");
  // Ten characters, the trailing space included.
  EXPECT_EQ(field.Text(), "Left knee ");
  EXPECT_EQ(changes, 1);
  // Cut to the same ten characters, the text has not changed.
  field.SetText("Left knee bend");
  EXPECT_EQ(changes, 1);
}

// The hook gets the key by reference and discards it by setting it to 0, which KeyPress then
// returns; without a hook the key passes unchanged.
TEST(Field, KeyHookCanDiscardAKey) {
  Field field("Edit1", "664");
  EXPECT_EQ(field.KeyPress('x'), 'x');
  field.OnKeyPress = [](char& key) {
    if (key == 'x') {
      key = 0;
    }
  };
  EXPECT_EQ(field.KeyPress('x'), 0);
  EXPECT_EQ(field.KeyPress('7'), '7');
}

// With two lines, -1 and 2 are the nearest indexes outside on either side. Delete ignores them
// without a redraw, whereas Line throws.
TEST(PoseList, InvalidIndexesReadAsBoundsErrorsAndDeleteNothing) {
  PoseList list("ListBox1");
  list.Add("a");
  list.Add("b");
  int redraws = 0;
  list.OnInvalidate = [&] { ++redraws; };

  list.Delete(-1);
  list.Delete(2);
  EXPECT_EQ(list.Lines(), (PoseLines{"a", "b"}));
  EXPECT_EQ(redraws, 0);

  for (const int index : {-1, 2}) {
    try {
      (void)list.Line(index);
      ADD_FAILURE() << "no error for index " << index;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()),
                "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

// The selection belongs to the line, not to its number: "b" moves from 1 to 2 on the insert and
// back to 1 on the delete. Deleting "b" itself leaves -1, not a neighbour.
TEST(PoseList, SelectionFollowsItsLineAndAnUnheldIndexSelectsNothing) {
  PoseList list("ListBox1");
  list.SetLines({"a", "b", "c"});
  list.SetItemIndex(1);
  list.Insert(0, "z");
  EXPECT_EQ(list.Line(list.ItemIndex()), "b");
  list.Delete(0);
  EXPECT_EQ(list.Line(list.ItemIndex()), "b");
  list.Delete(1);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(5);
  EXPECT_EQ(list.ItemIndex(), -1);
  // Two lines remain, so 4 lies past the end, and Insert throws where SetItemIndex just
  // deselected.
  EXPECT_THROW(list.Insert(4, "x"), Error);
}

TEST(SpeedBox, AnIndexOutsideTheEntriesEmptiesItAndTypingUnpicks) {
  SpeedBox box("ComboBox1", 11);
  EXPECT_EQ(box.Text(), "9600");

  box.SetItemIndex(255);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), "");

  box.SetItemIndex(18);
  EXPECT_EQ(box.Text(), "921600");

  // The text equals that of entry 11, yet typing it does not pick the entry.
  box.SetText("9600");
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), "9600");
}

}  // namespace
}  // namespace tarvik
