// The dialogs as the panel describes them, and the forms both windows fill, grey and read back.

#include "panel/dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "panel/robot_setup.h"
#include "panel/time_questions.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

struct DialogRow {
  const char* name;
  DialogDescription description;
};

class EveryDialog : public ::testing::TestWithParam<DialogRow> {};

// A row that a window could not draw or tell apart: a control numbered as another, or as OK or
// Cancel, a greying rule naming no check box, an empty range or list.
TEST_P(EveryDialog, HasRowsEachWindowCanDraw) {
  const DialogDescription& dialog = GetParam().description;
  EXPECT_FALSE(dialog.title.empty());
  EXPECT_FALSE(dialog.name.empty());
  std::set<std::string_view> names;
  std::set<int> ids;
  std::set<std::string_view> checks;
  for (const DialogField& field : dialog.fields) {
    if (field.kind == FieldKind::kCheck) {
      checks.insert(field.name);
    }
  }
  for (const DialogField& field : dialog.fields) {
    SCOPED_TRACE(field.name);
    EXPECT_TRUE(names.insert(field.name).second);
    if (field.kind != FieldKind::kGroup) {
      EXPECT_TRUE(ids.insert(field.id).second);
      EXPECT_GT(field.id, 2);  // 1 and 2 are OK and Cancel
      EXPECT_LT(field.id, 0xFFFF);
    }
    EXPECT_LE(field.min, field.max);
    EXPECT_EQ(field.kind == FieldKind::kChoice, !field.choices.empty());
    EXPECT_TRUE(field.onlyWith.empty() || checks.contains(field.onlyWith));
    EXPECT_TRUE(field.onlyWithout.empty() || checks.contains(field.onlyWithout));
  }
}

INSTANTIATE_TEST_SUITE_P(Panel, EveryDialog,
                         ::testing::Values(DialogRow{"PlaySettings", kPlaySettingsDialog},
                                           DialogRow{"PoseTime", kPoseTimeDialog}),
                         test::RowName());

// Two groups in the right column beside one in the left, with rows before any group: the
// dialog is as tall as its tallest column.
constexpr std::string_view kSides[] = {"pitch", "roll"};
constexpr DialogField kGroupedFields[] = {
    {.kind = FieldKind::kNote, .id = 10, .name = "Top"},
    {.kind = FieldKind::kGroup, .name = "Hip", .caption = "Hip"},
    {.kind = FieldKind::kNumber, .id = 11, .name = "HipLength", .min = 10, .max = 90},
    {.kind = FieldKind::kChoice, .id = 12, .name = "HipAxis", .choices = kSides},
    {.kind = FieldKind::kGroup, .name = "Knee", .caption = "Knee", .column = 1},
    {.kind = FieldKind::kCheck, .id = 13, .name = "KneeTurned"},
    {.kind = FieldKind::kGroup, .name = "Foot", .caption = "Foot", .column = 1},
    {.kind = FieldKind::kNumber,
     .id = 14,
     .name = "FootSign",
     .min = -1,
     .max = 1,
     .onlyWith = "KneeTurned"},
    {.kind = FieldKind::kNumber,
     .id = 15,
     .name = "FootLength",
     .min = 0,
     .max = 50,
     .onlyWithout = "KneeTurned"},
};
constexpr DialogDescription kGrouped{"Grouped", "Grouped", kGroupedFields};

// Alt and a letter reaches each field by its label, as it reads in the open dialog: one "&" a
// label, before a letter no other label of its dialog has. Only Robot Setup's joint fields, alike
// in each joint's frame, have none: the frame's key (the joint's number) reaches them.
TEST(DialogLabels, EachHasAnAccessKeyOfItsOwn) {
  const PlaySettingsQuestion playSettings{{250, true, Easing::kEaseInOut, true}, {}};
  const PoseTimeQuestion poseTime{};
  const PlaySettingsForm playForm(playSettings);
  const PoseTimeForm poseForm(poseTime);
  const RobotSetupForm robotForm(DefaultRobotBody());
  for (const DialogForm* form :
       std::initializer_list<const DialogForm*>{&playForm, &poseForm, &robotForm}) {
    SCOPED_TRACE(form->Description().title);
    // OK and Cancel's, which Enter and Esc answer in every window.
    std::set<char> keys = {'o', 'c'};
    for (std::size_t field = 0; field < form->Count(); ++field) {
      const std::string_view name = form->Field(field).name;
      const bool jointField = name.starts_with("Joint");
      if (form->Field(field).kind == FieldKind::kNote) {
        continue;
      }
      const std::string text = form->Text(field);
      SCOPED_TRACE(text);
      const std::size_t amp = text.find('&');
      if (jointField) {
        EXPECT_EQ(amp, std::string::npos);
        continue;
      }
      ASSERT_NE(amp, std::string::npos);
      ASSERT_LT(amp + 1, text.size());
      EXPECT_EQ(text.find('&', amp + 1), std::string::npos);
      EXPECT_TRUE(
          keys.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1]))))
              .second);
    }
  }
}

TEST(DialogPlaces, GroupsStandInTheirColumnsAndTheSizeFollowsTheRows) {
  const std::vector<FieldPlace> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                            {1, 1}, {1, 2}, {1, 3}, {1, 4}};
  EXPECT_EQ(PlaceFields(kGrouped), expected);
  EXPECT_EQ(ExtentOf(kGrouped), (DialogExtent{2, 5}));
  EXPECT_EQ(ExtentOf(kPlaySettingsDialog), (DialogExtent{1, 5}));
  EXPECT_EQ(ExtentOf(kPoseTimeDialog), (DialogExtent{1, 4}));
}

TEST(DialogForm, ValuesStayInTheirFieldsRangesAndChecksGreyOthers) {
  DialogForm form(kGrouped);
  // A number starts at the nearest its range allows.
  EXPECT_EQ(form.Value("HipLength"), 10);
  form.SetValue("HipLength", 1000);
  EXPECT_EQ(form.Value("HipLength"), 90);
  form.SetValue("FootSign", -5);
  EXPECT_EQ(form.Value("FootSign"), -1);
  form.SetValue("HipAxis", 7);
  EXPECT_EQ(form.Value("HipAxis"), 1);
  form.SetValue("KneeTurned", 5);
  EXPECT_EQ(form.Value("KneeTurned"), 1);

  EXPECT_TRUE(form.Enabled(form.IndexOf("FootSign")));
  EXPECT_FALSE(form.Enabled(form.IndexOf("FootLength")));
  form.SetValue("KneeTurned", 0);
  EXPECT_FALSE(form.Enabled(form.IndexOf("FootSign")));
  EXPECT_TRUE(form.Enabled(form.IndexOf("FootLength")));
  form.Fix("FootLength");
  EXPECT_FALSE(form.Enabled(form.IndexOf("FootLength")));

  EXPECT_EQ(form.Text(form.IndexOf("Hip")), "Hip");
  EXPECT_THROW((void)form.IndexOf("Elbow"), std::logic_error);
}

ListTimes TwoUntimedLines() {
  ListTimes times;
  times.Add("1000, 1000, 1000, 1000, 1000, 1000,");
  times.Add("1000, 1000, 1000, 1000, 1000, 1000,");
  return times;
}

TEST(PlaySettingsForm, GivesBackWhatItWasFilledWithAndFollowsWhatIsTyped) {
  const PlaySettingsQuestion question{{250, true, Easing::kEaseInOut, true}, TwoUntimedLines()};
  PlaySettingsForm form(question);
  EXPECT_EQ(form.Description().title, "Play Settings");
  EXPECT_EQ(form.Chosen(), question.current);
  const std::size_t length = form.IndexOf("PlayLength");
  EXPECT_EQ(form.Text(length), "2 poses, 0.5 s");

  form.SetValue("PlayDefaultTime", 900000);
  EXPECT_EQ(form.Text(length), "2 poses, 1200 s");
  EXPECT_EQ(form.Chosen().defaultTimeMs, kMaxPoseTimeMs);

  const std::size_t easing = form.IndexOf("PlayEasing");
  EXPECT_TRUE(form.Enabled(easing));
  form.SetValue("PlayInBetween", 0);
  EXPECT_FALSE(form.Enabled(easing));
  EXPECT_EQ(form.Chosen(), (PlaySettings{kMaxPoseTimeMs, false, Easing::kEaseInOut, true}));
}

struct PoseTimeRow {
  const char* name;
  PoseTimeQuestion question;
  bool timeEnabled;
  bool allLinesEnabled;
  const char* length;
};

class PoseTimeFormOpened : public ::testing::TestWithParam<PoseTimeRow> {};

TEST_P(PoseTimeFormOpened, ShowsTheQuestionAndGivesItBack) {
  const PoseTimeQuestion& question = GetParam().question;
  const PoseTimeForm form(question);
  EXPECT_EQ(form.Description().title, "Pose Time");
  EXPECT_EQ(form.Chosen(), question.current);
  EXPECT_EQ(form.Enabled(form.IndexOf("PoseTimeMs")), GetParam().timeEnabled);
  EXPECT_EQ(form.Enabled(form.IndexOf("PoseTimeAllLines")), GetParam().allLinesEnabled);
  EXPECT_EQ(form.Text(form.IndexOf("PoseTimeDefault")), "&Default time (400 ms)");
  EXPECT_EQ(form.Text(form.IndexOf("PoseTimeLength")), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, PoseTimeFormOpened,
    ::testing::Values(
        PoseTimeRow{"Untimed",
                    {{std::nullopt, false}, true, 400, TwoUntimedLines()},
                    false,
                    true,
                    "3 poses, 1.2 s"},
        PoseTimeRow{
            "Timed", {{900, false}, true, 400, TwoUntimedLines()}, true, true, "3 poses, 1.7 s"},
        // With no line selected, "All lines" stays checked.
        PoseTimeRow{"NoLineSelected",
                    {{std::nullopt, true}, false, 400, TwoUntimedLines()},
                    false,
                    false,
                    "2 poses, 0.8 s"}),
    test::RowName());

TEST(PoseTimeForm, TheDefaultCheckBoxGreysTheTimeAndDropsIt) {
  const PoseTimeQuestion question{{std::nullopt, false}, true, 400, TwoUntimedLines()};
  PoseTimeForm form(question);
  // The time field starts at the default it would take.
  EXPECT_EQ(form.Value("PoseTimeMs"), 400);
  form.SetValue("PoseTimeDefault", 0);
  form.SetValue("PoseTimeMs", 700000);
  EXPECT_TRUE(form.Enabled(form.IndexOf("PoseTimeMs")));
  EXPECT_EQ(form.Chosen(), (PoseTimeChoice{kMaxPoseTimeMs, false}));
  form.SetValue("PoseTimeAllLines", 1);
  EXPECT_EQ(form.Text(form.IndexOf("PoseTimeLength")), "3 poses, 1800 s");
  form.SetValue("PoseTimeDefault", 1);
  EXPECT_EQ(form.Chosen(), (PoseTimeChoice{std::nullopt, true}));
}

}  // namespace
}  // namespace tarvik
