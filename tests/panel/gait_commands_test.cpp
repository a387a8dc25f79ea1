// Insert, Duplicate, Move Up, Move Down and Mirror: where lines go, what stays selected, that
// each change of the list is one Undo step, and the mirrored pose.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/frame.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;

// What the value fields hold after "Default", as Record writes it.
constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";
// A line with a time and odd spacing, which moving and copying must keep byte for byte.
constexpr const char* kTimed = "1,2, 3 ,4,5,6, 900,";

struct ListState {
  PoseLines lines;
  int selected = -1;
  friend bool operator==(const ListState&, const ListState&) = default;
};

struct GaitCase {
  const char* name;
  Command command;
  ListState before;
  ListState after;  // equal to `before`: nothing changes and nothing is left to undo
};

class GaitCommand : public PanelTest, public ::testing::WithParamInterface<GaitCase> {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  }
  ListState State() { return {form().ListBox1.Lines(), form().ListBox1.ItemIndex()}; }
  void Step(const std::function<void()>& step) { ASSERT_TRUE(Do(step)); }
};

TEST_P(GaitCommand, ChangesTheListAsOneUndoStep) {
  const GaitCase& c = GetParam();
  Fill(c.before.lines, c.before.selected);

  Step([&] { form().Run(c.command); });
  EXPECT_EQ(State(), c.after);
  EXPECT_TRUE(TakeErrors().empty());
  const bool changes = c.after != c.before;
  ASSERT_EQ(form().ListHistory.UndoSteps(), changes ? 1U : 0U);
  if (!changes) {
    return;
  }
  Step([&] { form().Run(Command::Undo); });
  EXPECT_EQ(State(), c.before);
  Step([&] { form().Run(Command::Redo); });
  EXPECT_EQ(State(), c.after);
  Step([&] { form().Run(Command::Undo); });
  EXPECT_EQ(State(), c.before);
}

PoseLines Three() { return {"a", kTimed, "c"}; }

INSTANTIATE_TEST_SUITE_P(
    Shapes, GaitCommand,
    ::testing::Values(
        GaitCase{"InsertIntoAnEmptyList", Command::Insert, {{}, -1}, {{kPose}, 0}},
        GaitCase{"InsertAboveTheOnlyLine", Command::Insert, {{"a"}, 0}, {{kPose, "a"}, 0}},
        GaitCase{
            "InsertAboveTheFirst", Command::Insert, {Three(), 0}, {{kPose, "a", kTimed, "c"}, 0}},
        GaitCase{
            "InsertAboveTheLast", Command::Insert, {Three(), 2}, {{"a", kTimed, kPose, "c"}, 2}},
        GaitCase{"InsertWithNoneSelectedAppends",
                 Command::Insert,
                 {Three(), -1},
                 {{"a", kTimed, "c", kPose}, 3}},
        GaitCase{"DuplicateOnAnEmptyList", Command::Duplicate, {{}, -1}, {{}, -1}},
        GaitCase{"DuplicateTheOnlyLine", Command::Duplicate, {{"a"}, 0}, {{"a", "a"}, 1}},
        GaitCase{
            "DuplicateTheFirst", Command::Duplicate, {Three(), 0}, {{"a", "a", kTimed, "c"}, 1}},
        GaitCase{
            "DuplicateTheLast", Command::Duplicate, {Three(), 2}, {{"a", kTimed, "c", "c"}, 3}},
        GaitCase{"DuplicateKeepsTheTime",
                 Command::Duplicate,
                 {Three(), 1},
                 {{"a", kTimed, kTimed, "c"}, 2}},
        GaitCase{"DuplicateWithNoneSelected", Command::Duplicate, {Three(), -1}, {Three(), -1}},
        GaitCase{"MoveUpOnAnEmptyList", Command::MoveUp, {{}, -1}, {{}, -1}},
        GaitCase{"MoveUpTheOnlyLine", Command::MoveUp, {{"a"}, 0}, {{"a"}, 0}},
        GaitCase{"MoveUpTheFirst", Command::MoveUp, {Three(), 0}, {Three(), 0}},
        GaitCase{"MoveUpTheLast", Command::MoveUp, {Three(), 2}, {{"a", "c", kTimed}, 1}},
        GaitCase{"MoveUpWithNoneSelected", Command::MoveUp, {Three(), -1}, {Three(), -1}},
        GaitCase{"MoveDownOnAnEmptyList", Command::MoveDown, {{}, -1}, {{}, -1}},
        GaitCase{"MoveDownTheOnlyLine", Command::MoveDown, {{"a"}, 0}, {{"a"}, 0}},
        GaitCase{"MoveDownTheFirst", Command::MoveDown, {Three(), 0}, {{kTimed, "a", "c"}, 1}},
        GaitCase{"MoveDownTheMiddle", Command::MoveDown, {Three(), 1}, {{"a", "c", kTimed}, 2}},
        GaitCase{"MoveDownTheLast", Command::MoveDown, {Three(), 2}, {Three(), 2}},
        GaitCase{"MoveDownWithNoneSelected", Command::MoveDown, {Three(), -1}, {Three(), -1}}),
    test::RowName());

// A line walked from the top to the bottom and back, then every step undone in order.
TEST_F(GaitCommand, MovesUndoInOrder) {
  Fill({"a", "b", "c", "d"}, 0);
  for (int i = 0; i < 3; ++i) {
    Step([&] { form().Run(Command::MoveDown); });
  }
  EXPECT_EQ(State(), (ListState{{"b", "c", "d", "a"}, 3}));
  Step([&] { form().Run(Command::MoveUp); });
  EXPECT_EQ(State(), (ListState{{"b", "c", "a", "d"}, 2}));
  for (int i = 0; i < 4; ++i) {
    Step([&] { form().Run(Command::Undo); });
  }
  EXPECT_EQ(State(), (ListState{{"a", "b", "c", "d"}, 0}));
  EXPECT_FALSE(form().ListHistory.CanUndo());
}

// --- Mirror
// ---------------------------------------------------------------------------------------

class Mirror : public PanelTest {
 protected:
  void SetUp() override { Start(); }
  void SetSliders(const Pose& pose) {
    ASSERT_TRUE(Do([&] {
      for (int k = 1; k <= 6; ++k) {
        form().Joint(k).TrackBar.SetPosition(pose[static_cast<std::size_t>(k - 1)]);
      }
    }));
  }
  void MirrorOnce() {
    ASSERT_TRUE(Do([&] { form().Run(Command::Mirror); }));
  }
  // The value fields as numbers; they must follow the sliders.
  Pose Fields() {
    Pose fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      fields[i] = std::stoi(Values()[i]);
    }
    return fields;
  }
};

// The design's default pose, 664 1428 1414 | 1407 2070 2178, is not symmetric: each joint takes
// its partner's offset from the partner's own default.
struct MirrorCase {
  const char* name;
  bool opposite;  // "Mirror Opposite"
  Pose before;
  Pose after;
};

class MirrorPose : public Mirror, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorPose, TradesOffsetsFromEachJointsOwnDefault) {
  const MirrorCase& c = GetParam();
  form().Body.mirrorOpposite = c.opposite;
  SetSliders(c.before);
  MirrorOnce();
  EXPECT_EQ(Positions(), c.after);
  EXPECT_EQ(Fields(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, MirrorPose,
    ::testing::Values(
        // The default pose is its own mirror either way.
        MirrorCase{"DefaultStays",
                   false,
                   {664, 1428, 1414, 1407, 2070, 2178},
                   {664, 1428, 1414, 1407, 2070, 2178}},
        MirrorCase{"DefaultStaysOpposite",
                   true,
                   {664, 1428, 1414, 1407, 2070, 2178},
                   {664, 1428, 1414, 1407, 2070, 2178}},
        // Joint 6 at +100 puts joint 1 at +100; joint 1 at +10 puts joint 6 at +10; 2 at -50
        // puts 5 at -50.
        MirrorCase{"SameWay",
                   false,
                   {674, 1378, 1414, 1407, 2070, 2278},
                   {764, 1428, 1414, 1407, 2020, 2188}},
        MirrorCase{"OppositeWay",
                   true,
                   {674, 1378, 1414, 1407, 2070, 2278},
                   {564, 1428, 1414, 1407, 2120, 2168}},
        // Joint 6 at 2800 is 622 above its default: joint 1 would go to 1286 the same way, and
        // to 42 the opposite way, below its range, where it stops at 400.
        MirrorCase{"ClampedAtTheBottom",
                   true,
                   {664, 1428, 1414, 1407, 2070, 2800},
                   {400, 1428, 1414, 1407, 2070, 2178}},
        // Joint 5 at 400 is 1670 below its default and joint 2 at 2800 1372 above its own:
        // joint 2 would go to -242 and joint 5 to 3442.
        MirrorCase{"ClampedAtBothEnds",
                   false,
                   {664, 2800, 1414, 1407, 400, 2178},
                   {664, 400, 1414, 1407, 2800, 2178}}),
    test::RowName());

TEST_F(Mirror, ClampsToANarrowedRangeAndTwiceGivesThePoseBack) {
  SetSliders({700, 1428, 1414, 1407, 2070, 2178});
  ASSERT_TRUE(Do([&] { form().Joint(6).TrackBar.SetMax(2200); }));
  MirrorOnce();
  // Joint 6 would go to 2214, above its narrowed range.
  EXPECT_EQ(Positions(), (Pose{664, 1428, 1414, 1407, 2070, 2200}));
  EXPECT_EQ(Fields(), Positions());
  SetSliders({640, 1500, 1300, 1407, 2070, 2150});
  MirrorOnce();
  MirrorOnce();
  EXPECT_EQ(Positions(), (Pose{640, 1500, 1300, 1407, 2070, 2150}));
  EXPECT_FALSE(form().ListHistory.CanUndo());
}

TEST_F(Mirror, AutoModeSendsTheMirroredPoseAtTheNextTick) {
  Connect();
  ASSERT_TRUE(Do([&] { form().Press(Command::Default); }));
  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  line().Received();
  ASSERT_TRUE(Do([&] { form().Joint(6).TrackBar.SetPosition(2278); }));
  MirrorOnce();
  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  EXPECT_EQ(line().Received(),
            std::string(FrameText(BuildFrame(764, 1428, 1414, 1407, 2070, 2178, 400))));
}

TEST_F(Mirror, TheOppositeTurnIsKeptInTheSideFile) {
  EXPECT_FALSE(form().Body.mirrorOpposite);
  ASSERT_TRUE(Do([&] { form().Run(Command::MirrorOpposite); }));
  ASSERT_TRUE(form().FormClose());
  EXPECT_EQ(LoadSideSettings(Folder()).Get("mirror.opposite"), "1");
  Restart();
  EXPECT_TRUE(form().Body.mirrorOpposite);
  ASSERT_TRUE(Do([&] { form().Run(Command::MirrorOpposite); }));
  ASSERT_TRUE(form().FormClose());
  EXPECT_EQ(LoadSideSettings(Folder()).Get("mirror.opposite"), "0");
}

}  // namespace
}  // namespace tarvik
