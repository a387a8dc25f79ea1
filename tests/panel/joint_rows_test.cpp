// Sliders and value fields following each other, the key filter, and "Default".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;

// Each test, including those of the fixtures derived from this one, starts with a freshly started
// form whose sliders stand at 1600. Steps run through Do, which gives false when a step ends in an
// error, so a test asserts its result wherever no error is expected.
class JointRows : public PanelTest {
 protected:
  void SetUp() override { Start(); }
};

// Joint 1 is read too, to show that a slider writes its own row's field and leaves the others at
// 1600.
TEST_F(JointRows, DraggingASliderWritesItsField) {
  ASSERT_TRUE(Do([&] { form().Joint(2).TrackBar.SetPosition(1500); }));
  EXPECT_EQ(form().Joint(2).Value.Text(), "1500");
  EXPECT_EQ(form().Joint(1).Value.Text(), "1600");
}

// Every text set here is a finished value to the field, so 1, 15 and 150, all below the lower
// limit of 400, must leave the slider at 664. If the slider were pulled to 400 instead, its move
// would write "400" over the half-typed number.
TEST_F(JointRows, TypingOverAValuePassesThroughLowTextsBeforeTheSliderMoves) {
  ASSERT_TRUE(Do([&] { form().Run(Command::Default); }));
  ASSERT_EQ(form().Joint(1).Value.Text(), "664");

  std::vector<int> positions;
  for (const char* text : {"1", "15", "150", "1500"}) {
    ASSERT_TRUE(Do([&] { form().Joint(1).Value.SetText(text); }));
    positions.push_back(form().Joint(1).TrackBar.Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{664, 664, 664, 1500}));
  EXPECT_EQ(form().Joint(1).Value.Text(), "1500");
}

// The first three values after the name set the stage, and the rest is what must hold once the
// typing is over.
struct TypedCase {
  const char* name;
  int sliderMax;
  int startPosition;
  const char* typed;
  int position;
  const char* text;
  const char* error;  // empty: none
  bool marked;        // a number beyond the slider's range, drawn marked
};

class TypedValue : public JointRows, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValue, MovesTheSliderOnlyWithinTheLimitsAndItsRange) {
  const TypedCase& c = GetParam();
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetMax(c.sliderMax);
    form().Joint(1).TrackBar.SetPosition(c.startPosition);
  }));

  // The keys go in one at a time, so the texts on the way count as well: "2500" passes through 2,
  // 25 and 250, which are all below 400 and move nothing.
  TypeOver(form().Joint(1).Value, c.typed);
  // An empty string has no keys to type, so this case empties the field directly. The result of Do
  // is left unchecked because the conversion error is expected.
  if (std::string(c.typed).empty()) {
    Do([&] { form().Joint(1).Value.SetText(""); });
  }

  EXPECT_EQ(form().Joint(1).TrackBar.Position(), c.position);
  EXPECT_EQ(form().Joint(1).Value.Text(), c.text);
  const std::vector<std::string> errors = TakeErrors();
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    // Texts on the way may raise errors of their own, so only the last one, which belongs to the
    // finished text, is compared. The assertion stops the test before back() could be called on an
    // empty vector.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), c.error);
  }
  EXPECT_EQ(form().Joint(1).Value.Marked(), c.marked);
  // The tooltip must be there exactly when the mark is.
  EXPECT_EQ(form().Joint(1).Value.Hint().empty(), !c.marked) << form().Joint(1).Value.Hint();
}

// Two cases type 2500 against a slider that ends at 2000. From 1000 the slider moves to 2000 and
// that move writes "2000" into the field; from 2000 it has nowhere to go, nothing is written back,
// and "2500" stays and is marked. 3333333333 is above 2147483647, the largest 32-bit int, so it
// fails as a conversion and not as a number out of range.
INSTANTIATE_TEST_SUITE_P(
    Field, TypedValue,
    ::testing::Values(
        TypedCase{"BeyondUpperLimitStaysTyped", 2800, 1600, "2900", 1600, "2900", "", true},
        TypedCase{"BelowLowerLimitStaysTyped", 2800, 1600, "399", 1600, "399", "", true},
        TypedCase{"AtLowerLimitMoves", 2800, 1600, "400", 400, "400", "", false},
        TypedCase{"ClampedBySliderRange", 2000, 1000, "2500", 2000, "2000", "", false},
        TypedCase{"SliderAlreadyAtItsEnd", 2000, 2000, "2500", 2000, "2500", "", true},
        TypedCase{"Emptied", 2800, 1600, "", 1600, "", "'' is not a valid integer value", false},
        // Said by the error already; no number to name.
        TypedCase{"BeyondThirtyTwoBits", 2800, 1600, "3333333333", 1600, "3333333333",
                  "'3333333333' is not a valid integer value", false}),
    test::RowName());

// A number beyond the range: the tooltip says what becomes of it, Record stores it as typed, and
// the mark goes once the number is back in range.
TEST_F(JointRows, ANumberBeyondTheSlidersRangeIsMarkedAndRecordedAsTyped) {
  Field& value = form().Joint(2).Value;
  // Typed key by key, "1601" on the way moved the slider there.
  TypeOver(value, "16019000");
  EXPECT_TRUE(value.Marked());
  EXPECT_EQ(value.Hint(),
            "16019000 is outside 400..2800, the slider's range: kept as typed; Record stores it, "
            "the robot is sent the slider's 1601");
  EXPECT_FALSE(form().Joint(1).Value.Marked());
  ASSERT_TRUE(Do([&] { form().Run(Command::Record); }));
  ASSERT_EQ(form().ListBox1.Lines().size(), 1U);
  // Record takes the text of the field and not the slider's 1601, and storing it does not clear
  // the mark.
  EXPECT_NE(form().ListBox1.Lines()[0].find("16019000"), std::string::npos)
      << form().ListBox1.Lines()[0];
  EXPECT_TRUE(value.Marked());

  TypeOver(value, "1900");
  EXPECT_FALSE(value.Marked());
  EXPECT_EQ(value.Hint(), "");
}

// `kept` tells whether a numeric field lets the key through.
struct KeyCase {
  const char* name;
  char key;
  bool kept;
};

class KeyFilter : public JointRows, public ::testing::WithParamInterface<KeyCase> {};

// KeyPress gives back the key it lets through, or 0 for one it swallows. The numeric fields are
// the six joint values and the two limits, so a new numeric field has to be added to the first
// list to be covered.
TEST_P(KeyFilter, LetsOnlyDigitsAndBackspaceIntoNumericFields) {
  const KeyCase& c = GetParam();
  TForm1& f = form();
  for (Field* field : {&f.Joint(1).Value, &f.Joint(2).Value, &f.Joint(3).Value, &f.Joint(4).Value,
                       &f.Joint(5).Value, &f.Joint(6).Value, &f.Limits.lower, &f.Limits.upper}) {
    EXPECT_EQ(field->KeyPress(c.key), c.kept ? c.key : 0) << field->Name();
  }
  // The port and name fields take any text.
  for (Field* field : {&f.Link.port, &f.Joint(1).Name, &f.Joint(6).Name}) {
    EXPECT_EQ(field->KeyPress(c.key), c.key) << field->Name();
  }
}

// Where char is signed, '\xC0' is a negative number, so the filter has to cope with keys outside
// the ASCII range.
INSTANTIATE_TEST_SUITE_P(
    Field, KeyFilter,
    ::testing::Values(KeyCase{"Zero", '0', true}, KeyCase{"Nine", '9', true},
                      KeyCase{"Backspace", '\x08', true}, KeyCase{"Letter", 'a', false},
                      KeyCase{"Minus", '-', false}, KeyCase{"Plus", '+', false},
                      KeyCase{"Space", ' ', false}, KeyCase{"CtrlV", '\x16', false},
                      KeyCase{"CyrillicA", '\xC0', false}),
    test::RowName());

// The 7 is below 400 but still a number, so it raises nothing and the slider stays at 1600. The
// one error expected comes from the empty text that Backspace leaves.
TEST_F(JointRows, BackspaceOverTheLastDigitRaisesTheConversionErrorEachTime) {
  TypeOver(form().Joint(3).Value, "7\x08");
  EXPECT_EQ(form().Joint(3).Value.Text(), "");
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_EQ(form().Joint(3).TrackBar.Position(), 1600);
}

TEST_F(JointRows, DefaultSetsEveryJointToTheDefaultPose) {
  ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  EXPECT_EQ(Positions(), (Pose{664, 1428, 1414, 1407, 2070, 2178}));
  EXPECT_EQ(Values(), (std::array<std::string, 6>{"664", "1428", "1414", "1407", "2070", "2178"}));
}

// `text` is what the field shows after "Default"; the slider itself ends at 600 in either case.
struct DefaultCase {
  const char* name;
  int startPosition;
  const char* text;
};

class DefaultOutsideRange : public JointRows, public ::testing::WithParamInterface<DefaultCase> {};

// Joint 1's default 664 lies above a range of 400..600.
TEST_P(DefaultOutsideRange, LeavesTheSliderAtItsNearerEnd) {
  const DefaultCase& c = GetParam();
  // Both start positions fit under 600, so lowering the maximum afterwards does not move the
  // slider.
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetPosition(c.startPosition);
    form().Joint(1).TrackBar.SetMax(600);
  }));
  ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), 600);
  EXPECT_EQ(form().Joint(1).Value.Text(), c.text);
}

// From 500 the slider moves to 600 and writes "600" over the 664 that "Default" asked for. When it
// already stands at 600 it does not move, so nothing replaces the "664" in the field.
INSTANTIATE_TEST_SUITE_P(Default, DefaultOutsideRange,
                         ::testing::Values(DefaultCase{"SliderElsewhere", 500, "600"},
                                           DefaultCase{"SliderAlreadyAtTheEnd", 600, "664"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
