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

class JointRows : public PanelTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(JointRows, DraggingASliderWritesItsField) {
  ASSERT_TRUE(Do([&] { form().TrackBar2.SetPosition(1500); }));
  EXPECT_EQ(form().Edit2.Text(), "1500");
  EXPECT_EQ(form().Edit1.Text(), "1600");
}

TEST_F(JointRows, TypingOverAValuePassesThroughLowTextsBeforeTheSliderMoves) {
  ASSERT_TRUE(Do([&] { form().Button3Click(); }));
  ASSERT_EQ(form().Edit1.Text(), "664");

  std::vector<int> positions;
  for (const char* text : {"1", "15", "150", "1500"}) {
    ASSERT_TRUE(Do([&] { form().Edit1.SetText(text); }));
    positions.push_back(form().TrackBar1.Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{664, 664, 664, 1500}));
  EXPECT_EQ(form().Edit1.Text(), "1500");
}

struct TypedCase {
  const char* name;
  int sliderMax;
  int startPosition;
  const char* typed;
  int position;
  const char* text;
  const char* error;  // empty: none
};

class TypedValue : public JointRows, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValue, MovesTheSliderOnlyWithinTheLimitsAndItsRange) {
  const TypedCase& c = GetParam();
  ASSERT_TRUE(Do([&] {
    form().TrackBar1.SetMax(c.sliderMax);
    form().TrackBar1.SetPosition(c.startPosition);
  }));

  TypeOver(form().Edit1, c.typed);
  if (std::string(c.typed).empty()) {
    Do([&] { form().Edit1.SetText(""); });
  }

  EXPECT_EQ(form().TrackBar1.Position(), c.position);
  EXPECT_EQ(form().Edit1.Text(), c.text);
  const std::vector<std::string> errors = TakeErrors();
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Field, TypedValue,
    ::testing::Values(TypedCase{"BeyondUpperLimitStaysTyped", 2800, 1600, "2900", 1600, "2900", ""},
                      TypedCase{"BelowLowerLimitStaysTyped", 2800, 1600, "399", 1600, "399", ""},
                      TypedCase{"AtLowerLimitMoves", 2800, 1600, "400", 400, "400", ""},
                      TypedCase{"ClampedBySliderRange", 2000, 1000, "2500", 2000, "2000", ""},
                      TypedCase{"SliderAlreadyAtItsEnd", 2000, 2000, "2500", 2000, "2500", ""},
                      TypedCase{"Emptied", 2800, 1600, "", 1600, "",
                                "'' is not a valid integer value"},
                      TypedCase{"BeyondThirtyTwoBits", 2800, 1600, "3333333333", 1600, "3333333333",
                                "'3333333333' is not a valid integer value"}),
    test::RowName());

struct KeyCase {
  const char* name;
  char key;
  bool kept;
};

class KeyFilter : public JointRows, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilter, LetsOnlyDigitsAndBackspaceIntoNumericFields) {
  const KeyCase& c = GetParam();
  TForm1& f = form();
  for (Field* field :
       {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4, &f.Edit5, &f.Edit6, &f.Edit15, &f.Edit16}) {
    EXPECT_EQ(field->KeyPress(c.key), c.kept ? c.key : 0) << field->Name();
  }
  // The port and name fields take any text.
  for (Field* field : {&f.Edit7, &f.Edit9, &f.Edit14}) {
    EXPECT_EQ(field->KeyPress(c.key), c.key) << field->Name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Field, KeyFilter,
    ::testing::Values(KeyCase{"Zero", '0', true}, KeyCase{"Nine", '9', true},
                      KeyCase{"Backspace", '\x08', true}, KeyCase{"Letter", 'a', false},
                      KeyCase{"Minus", '-', false}, KeyCase{"Plus", '+', false},
                      KeyCase{"Space", ' ', false}, KeyCase{"CtrlV", '\x16', false},
                      KeyCase{"CyrillicA", '\xC0', false}),
    test::RowName());

TEST_F(JointRows, BackspaceOverTheLastDigitRaisesTheConversionErrorEachTime) {
  TypeOver(form().Edit3, "7\x08");
  EXPECT_EQ(form().Edit3.Text(), "");
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_EQ(form().TrackBar3.Position(), 1600);
}

TEST_F(JointRows, DefaultSetsEveryJointToTheDefaultPose) {
  ASSERT_TRUE(Do([&] { form().Button3.Click(); }));
  EXPECT_EQ(Positions(), (Pose{664, 1428, 1414, 1407, 2070, 2178}));
  EXPECT_EQ(Values(), (std::array<std::string, 6>{"664", "1428", "1414", "1407", "2070", "2178"}));
}

struct DefaultCase {
  const char* name;
  int startPosition;
  const char* text;
};

class DefaultOutsideRange : public JointRows, public ::testing::WithParamInterface<DefaultCase> {};

// Joint 1's default 664 lies above a range of 400..600.
TEST_P(DefaultOutsideRange, LeavesTheSliderAtItsNearerEnd) {
  const DefaultCase& c = GetParam();
  ASSERT_TRUE(Do([&] {
    form().TrackBar1.SetPosition(c.startPosition);
    form().TrackBar1.SetMax(600);
  }));
  ASSERT_TRUE(Do([&] { form().Button3.Click(); }));
  EXPECT_EQ(form().TrackBar1.Position(), 600);
  EXPECT_EQ(form().Edit1.Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Default, DefaultOutsideRange,
                         ::testing::Values(DefaultCase{"SliderElsewhere", 500, "600"},
                                           DefaultCase{"SliderAlreadyAtTheEnd", 600, "664"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
