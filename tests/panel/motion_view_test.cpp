#include "panel/motion_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "panel/main.h"
#include "store/pose_time.h"
#include "store/settings_record.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

struct PlaceCase {
  const char* name;
  WindowPlace main;
  WindowPlace expected;
};

class MotionPlaceBeside : public ::testing::TestWithParam<PlaceCase> {};

// On a 1920 x 1040 work area, a window of 560 x 320 and at least 200 wide.
TEST_P(MotionPlaceBeside, StandsBesideTheMainWindowInsideTheWorkArea) {
  const WindowPlace work{0, 0, 1920, 1040};
  EXPECT_EQ(PlaceBeside(GetParam().main, work, 560, 320, 200), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, MotionPlaceBeside,
    ::testing::Values(
        PlaceCase{"ToTheRight", {700, 300, 430, 340}, {1138, 300, 560, 320}},
        PlaceCase{"ToTheLeftWhenTheRightIsShort", {1400, 300, 430, 340}, {832, 300, 560, 320}},
        PlaceCase{"NarrowedToTheWiderSide", {400, 300, 1200, 340}, {0, 300, 392, 320}},
        PlaceCase{
            "OverTheMainWindowWhenNoSideHoldsIt", {100, 300, 1720, 340}, {1360, 300, 560, 320}},
        PlaceCase{"KeptInsideFromBelow", {700, 900, 430, 340}, {1138, 720, 560, 320}}),
    test::RowName());

struct OpenCase {
  const char* name;
  std::optional<WindowPlace> kept;
  WindowPlace expected;
};

class MotionWindowOpens : public ::testing::TestWithParam<OpenCase> {};

// Two screens side by side, the main window on the left one, a frame of 8 at the sides and the
// bottom and 31 at the top: both windows open the Motion window by this one rule.
TEST_P(MotionWindowOpens, WhereItWasKeptWhenAScreenShowsIt) {
  MotionScreens screens;
  screens.main = {700, 300, 430, 340};
  screens.mainWork = {0, 0, 1920, 1040};
  screens.works = {screens.mainWork, {1920, 0, 1280, 984}};
  screens.frame = {8, 31, 8, 8};
  EXPECT_EQ(MotionWindowPlace(GetParam().kept, screens), GetParam().expected);
}

// Its frame 8 to the right of the main window's.
constexpr WindowPlace kBeside{1146, 331, 560, 320};

INSTANTIATE_TEST_SUITE_P(
    Motion, MotionWindowOpens,
    ::testing::Values(
        OpenCase{"NeverShown", std::nullopt, kBeside},
        OpenCase{"Kept", WindowPlace{30, 40, 500, 300}, {30, 40, 500, 300}},
        OpenCase{"OnTheSecondScreen", WindowPlace{2000, 100, 600, 400}, {2000, 100, 600, 400}},
        OpenCase{"AcrossBothScreens", WindowPlace{1800, 100, 600, 400}, {1800, 100, 600, 400}},
        // Half the smallest plot each way shows, 100 x 80: enough to take it by.
        OpenCase{"AGoodPartShows", WindowPlace{-500, 960, 600, 400}, {-500, 960, 600, 400}},
        OpenCase{"OnlyAnEdgeShows", WindowPlace{-550, 961, 600, 400}, kBeside},
        // Below the smaller second screen, and on a third one since unplugged.
        OpenCase{"BelowAWorkArea", WindowPlace{2000, 950, 600, 400}, kBeside},
        OpenCase{"OnAScreenGone", WindowPlace{3300, 100, 600, 400}, kBeside},
        // Larger than the screen that shows most of it: as large as its work area takes, frame
        // and all, and on it.
        OpenCase{"AHandWrittenGiant", WindowPlace{0, 0, 100000, 100000}, {8, 31, 1904, 1001}},
        OpenCase{"TallerThanItsScreen", WindowPlace{2000, 100, 600, 5000}, {2000, 31, 600, 945}}),
    test::RowName());

struct ClampCase {
  const char* name;
  WindowPlace kept;
  WindowPlace expected;
};

class MotionPlaceOnScreen : public ::testing::TestWithParam<ClampCase> {};

// A second screen's work area, right of a first one: 1920..3200 x 0..1000.
TEST_P(MotionPlaceOnScreen, IsNoLargerThanTheScreenAndOnIt) {
  const WindowPlace work{1920, 0, 1280, 1000};
  EXPECT_EQ(ClampToScreen(GetParam().kept, work), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, MotionPlaceOnScreen,
    ::testing::Values(
        ClampCase{"InsideAsItWas", {2000, 100, 560, 320}, {2000, 100, 560, 320}},
        ClampCase{"HandWrittenGiantIsTheScreen", {0, 0, 100000, 100000}, {1920, 0, 1280, 1000}},
        ClampCase{"TallerThanTheScreen", {2000, 100, 560, 5000}, {2000, 0, 560, 1000}},
        ClampCase{"HangingOffTheRightAndBelow", {3000, 900, 560, 320}, {2640, 680, 560, 320}},
        ClampCase{"HangingOffTheLeftAndAbove", {1800, -50, 560, 320}, {1920, 0, 560, 320}}),
    test::RowName());

TEST(MotionPlace, ReadsOnlyAWholePlaceOfAUsableSize) {
  SideSettings side;
  EXPECT_EQ(ReadMotionPlace(side), std::nullopt);
  WriteMotionPlace(WindowPlace{-20, 30, 640, 360}, side);
  EXPECT_EQ(ReadMotionPlace(side), (WindowPlace{-20, 30, 640, 360}));
  for (const char* width : {"10", "x", "", "99999999999"}) {
    SideSettings odd = side;
    odd.Set("motion.width", width);
    EXPECT_EQ(ReadMotionPlace(odd), std::nullopt) << width;
  }
  SideSettings partial = side;
  partial.Erase("motion.top");
  EXPECT_EQ(ReadMotionPlace(partial), std::nullopt);
  // Nothing known: nothing written, and the keys another run left stay as they were.
  WriteMotionPlace(std::nullopt, partial);
  EXPECT_EQ(partial.Get("motion.left"), "-20");
}

class MotionViewTest : public test::PanelTest {};

// The view lays the curves out again only when the list changes, and notices every change of
// the list and the selection.
TEST_F(MotionViewTest, FollowsTheListAndTheSelection) {
  Start();
  Fill({"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1700, 1600, 1600, 1600, 1600, 1600,"}, 0);
  MotionView view(form());
  EXPECT_TRUE(view.Stale(480, 300));
  const MotionPlot* plot = &view.Plot(480, 300);
  EXPECT_EQ(plot->totalMs, 100 + form().PlayConfig.defaultTimeMs);
  EXPECT_EQ(plot->selectedX, plot->TimeX(100));
  EXPECT_FALSE(view.Stale(480, 300));
  EXPECT_TRUE(view.Stale(481, 300));

  Do([&] { form().ListBox1.SetItemIndex(1); });
  EXPECT_TRUE(view.Stale(480, 300));
  plot = &view.Plot(480, 300);
  EXPECT_EQ(plot->selectedX, plot->TimeX(plot->totalMs));
  EXPECT_EQ(view.LineAt(plot->area.left), 0);

  const std::uint64_t version = form().ListBox1.LinesVersion();
  Do([&] { form().Run(Command::Delete); });
  EXPECT_GT(form().ListBox1.LinesVersion(), version);
  EXPECT_TRUE(view.Stale(480, 300));
  EXPECT_EQ(view.Plot(480, 300).totalMs, 100);
  Do([&] { form().Run(Command::Undo); });
  EXPECT_TRUE(view.Stale(480, 300));
  EXPECT_EQ(view.Plot(480, 300).curves[0].dots.size(), 2U);
}

// The view follows the list's single-line changes by those lines only; whatever the changes, its
// plot is the plot of the list read whole.
TEST_F(MotionViewTest, FollowsLineByLineAsIfReadWhole) {
  Start();
  Fill({"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1700, 1500, 1600, 1600, 1600, 1600, 900,",
        "bad", "1800, 1600, 1600, 1600, 1600, 1400,"},
       1);
  MotionView view(form());
  const auto same = [&](const char* after) {
    const MotionPlot& shown = view.Plot(480, 300);
    PlotFrame frame;
    frame.lower = form().StartLowerLimit();
    frame.upper = form().StartUpperLimit();
    for (std::size_t k = 0; k < frame.names.size(); ++k) {
      frame.names[k] = JointNameText(form().Settings.JointName[k]);
    }
    const MotionPlot whole = DescribeMotion(
        MotionTimeline(form().ListBox1.Lines(), form().PlayConfig.defaultTimeMs), frame);
    EXPECT_EQ(shown.totalMs, whole.totalMs) << after;
    EXPECT_EQ(shown.gaps, whole.gaps) << after;
    for (std::size_t k = 0; k < whole.curves.size(); ++k) {
      EXPECT_EQ(shown.curves[k].runs, whole.curves[k].runs) << after;
      ASSERT_EQ(shown.curves[k].dots.size(), whole.curves[k].dots.size()) << after;
      for (std::size_t d = 0; d < whole.curves[k].dots.size(); ++d) {
        EXPECT_EQ(shown.curves[k].dots[d].line, whole.curves[k].dots[d].line) << after;
        EXPECT_EQ(PlotPoint(shown.curves[k].dots[d]), PlotPoint(whole.curves[k].dots[d])) << after;
      }
    }
  };
  same("start");
  for (const Command command :
       {Command::Record, Command::Duplicate, Command::MoveUp, Command::Delete, Command::Insert,
        Command::ReWrite, Command::Undo, Command::Undo, Command::Redo, Command::MoveDown}) {
    Do([&] { form().Run(command); });
    same(CommandRowOf(command).name.data());
  }
  // Many changes between two redraws, more than the list keeps: read whole.
  for (int i = 0; i < 12; ++i) {
    Do([&] { form().Run(Command::Record); });
  }
  same("twelve Records");
  Do([&] { form().Run(Command::Clear); });
  same("Clear");
}

// While a play is under way its moment is marked inside the move into the line it plays; it is
// gone once the play stops.
TEST_F(MotionViewTest, MarksThePlaysMomentWithinTheMoveUnderWay) {
  Start();
  Connect();
  Fill({"1600, 1600, 1600, 1600, 1600, 1600, 60000,", "1700, 1600, 1600, 1600, 1600, 1600, 60000,"},
       1);
  MotionView view(form());
  EXPECT_EQ(view.Plot(480, 300).playX, std::nullopt);
  Do([&] { form().Run(Command::Play); });
  ASSERT_TRUE(form().Playing());
  EXPECT_TRUE(view.Stale(480, 300));
  const MotionPlot& plot = view.Plot(480, 300);
  // From the selected line on: its move starts at the first line's moment, a minute in.
  ASSERT_TRUE(plot.playX.has_value());
  EXPECT_GE(*plot.playX, plot.TimeX(60000));
  EXPECT_LT(*plot.playX, plot.TimeX(120000));
  Do([&] { form().Run(Command::Stop); });
  EXPECT_EQ(view.Plot(480, 300).playX, std::nullopt);
}

// A walk of four lines: 0.5 s, 1.2 s, 1.2 s plus the default, and 0.3 s more; the second keeps a
// comment after its time.
PoseLines DragWalk() {
  return {"1600, 1600, 1600, 1600, 1600, 1600, 500,",
          "1700, 1500, 1600, 1600, 1600, 1800, 700, // step", "1600, 1600, 1600, 1600, 1600, 1600,",
          "1500, 1600, 1600, 1600, 1600, 1600, 300,"};
}

class MotionDragTest : public test::PanelTest {
 protected:
  void SetUp() override {
    Start();
    Fill(DragWalk(), 0);
  }
  // The pixel of a pose in the view's plot.
  static PlotPoint PixelOf(MotionView& view, std::int64_t atMs, int position) {
    const MotionPlot& plot = view.Plot(640, 360);
    return {plot.TimeX(atMs), plot.PositionY(position)};
  }
  // The list's lines but line `index`.
  PoseLines Others(std::size_t index) {
    PoseLines others;
    for (std::size_t i = 0; i < form().ListBox1.Lines().size(); ++i) {
      if (i != index) {
        others.push_back(form().ListBox1.Lines()[i]);
      }
    }
    return others;
  }
};

// 40 pixels sideways are 40 columns' worth of time on the line's move, in 10 ms steps; the
// poses after it shift with it, the line keeps every other byte, and it is one Undo step.
TEST_F(MotionDragTest, SidewaysChangesTheLinesTimeAsOneUndoStep) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  const double msPerColumn = static_cast<double>(plot.totalMs) / (plot.area.right - plot.area.left);
  const PlotPoint at = PixelOf(view, 1200, 1700);
  EXPECT_EQ(view.PoseAt(at.x + 2, at.y - 2), (PoseGrab{1, 0}));
  EXPECT_EQ(view.HoverText(at.x, at.y), "line 2: 700 ms");
  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
  ASSERT_TRUE(view.Dragging());
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  const PoseLines othersBefore = Others(1);
  ASSERT_TRUE(Do([&] { view.DragTo(at.x + 40, at.y + 2); }));
  const long long ms = std::llround((700 + 40 * msPerColumn) / 10) * 10;
  ASSERT_TRUE(view.Tip().has_value());
  EXPECT_EQ(view.Tip()->text, "line 2: " + std::to_string(ms) + " ms");
  // The plot shows the drag before the list has it.
  EXPECT_TRUE(view.Stale(640, 360));
  EXPECT_EQ(view.Plot(640, 360).totalMs, 800 + ms + form().PlayConfig.defaultTimeMs);
  EXPECT_EQ(view.Tip()->at.x, view.Last().TimeX(500 + ms));
  // The axes hold while the pose is dragged: it stays under the pointer, to the 10 ms step.
  EXPECT_NEAR(view.Tip()->at.x, at.x + 40, 10 / msPerColumn + 1);
  EXPECT_EQ(form().ListBox1.Line(1), DragWalk()[1]);

  ASSERT_TRUE(Do([&] { view.Release(); }));
  const std::string dragged =
      "1700, 1500, 1600, 1600, 1600, 1800, " + std::to_string(ms) + ", // step";
  EXPECT_EQ(form().ListBox1.Line(1), dragged);
  EXPECT_EQ(Others(1), othersBefore);
  EXPECT_FALSE(view.Tip().has_value());
  ASSERT_TRUE(Do([&] { form().Run(Command::Undo); }));
  EXPECT_EQ(form().ListBox1.Lines(), DragWalk());
  ASSERT_TRUE(Do([&] { form().Run(Command::Redo); }));
  EXPECT_EQ(form().ListBox1.Line(1), dragged);
}

// A line with no time, or words where its time would be, gets one before whatever follows.
TEST_F(MotionDragTest, ATimeDraggedOntoALineWithoutOneKeepsWhatFollows) {
  Fill({"1600, 1600, 1600, 1600, 1600, 1600, left foot up", "1600, 1600, 1600, 1600, 1600, 1600,"},
       0);
  MotionView view(form());
  const int defaultMs = form().PlayConfig.defaultTimeMs;
  // The later line first, so the earlier one still stands where it stood.
  for (const std::int64_t atMs : {std::int64_t{2} * defaultMs, std::int64_t{defaultMs}}) {
    const PlotPoint at = PixelOf(view, atMs, 1600);
    ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
    ASSERT_TRUE(view.Dragging());
    ASSERT_TRUE(Do([&] { view.DragTo(at.x + 40, at.y); }));
    ASSERT_TRUE(Do([&] { view.Release(); }));
  }
  const std::string first(form().ListBox1.Line(0));
  const std::string second(form().ListBox1.Line(1));
  EXPECT_TRUE(first.starts_with("1600, 1600, 1600, 1600, 1600, 1600, ")) << first;
  EXPECT_TRUE(first.ends_with("0, left foot up")) << first;
  EXPECT_NE(ReadPoseTime(first).Ms(), std::nullopt) << first;
  EXPECT_NE(ReadPoseTime(second).Ms(), std::nullopt) << second;
}

// 30 pixels up are 30 rows' worth of positions on that joint of that line, held within the
// slider's range; in auto mode the sliders show the pose while it is dragged.
TEST_F(MotionDragTest, UpAndDownChangesThatJointsPositionWithinTheSlidersRange) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  const double perRow = static_cast<double>(plot.highPosition - plot.lowPosition) /
                        (plot.area.bottom - plot.area.top);
  const std::int64_t lastAt = plot.totalMs;
  const PlotPoint at = PixelOf(view, lastAt, 1500);
  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
  ASSERT_TRUE(view.Dragging());
  ASSERT_TRUE(Do([&] { view.DragTo(at.x - 1, at.y - 30); }));
  const long long position = std::llround(1500 + 30 * perRow);
  EXPECT_EQ(view.Tip()->text, view.Last().curves[0].name + " " + std::to_string(position));
  EXPECT_EQ(Positions()[0], position);
  EXPECT_EQ(Positions()[1], 1600);
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().ListBox1.Line(3),
            std::to_string(position) + ", 1600, 1600, 1600, 1600, 1600, 300,");
  EXPECT_EQ(form().ListBox1.Line(2), DragWalk()[2]);
  ASSERT_TRUE(Do([&] { form().Run(Command::Undo); }));
  EXPECT_EQ(form().ListBox1.Lines(), DragWalk());

  // Far above the plot: the slider's maximum.
  view.Plot(640, 360);
  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
  ASSERT_TRUE(view.Dragging());
  ASSERT_TRUE(Do([&] { view.DragTo(at.x, at.y - 5000); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().ListBox1.Line(3), std::to_string(form().Joint(1).TrackBar.Max()) +
                                         ", 1600, 1600, 1600, 1600, 1600, 300,");
}

// A drag back to where it started, or over a list that changed under it, changes nothing and
// leaves no Undo step; a press beside every pose takes none.
TEST_F(MotionDragTest, ADragThatChangesNothingLeavesNoStep) {
  MotionView view(form());
  const PlotPoint at = PixelOf(view, 500, 1600);
  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y - 3 * kGrabRadius, false); }));
  EXPECT_FALSE(view.Dragging());
  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
  ASSERT_TRUE(view.Dragging());
  ASSERT_TRUE(Do([&] { view.DragTo(at.x + 30, at.y); }));
  ASSERT_TRUE(Do([&] { view.DragTo(at.x, at.y); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().ListBox1.Lines(), DragWalk());

  ASSERT_TRUE(Do([&] { view.Press(at.x, at.y, false); }));
  ASSERT_TRUE(view.Dragging());
  ASSERT_TRUE(Do([&] { view.DragTo(at.x + 30, at.y); }));
  ASSERT_TRUE(Do([&] { form().Run(Command::Record); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().ListBox1.Line(0), DragWalk()[0]);
  ASSERT_TRUE(Do([&] { form().Run(Command::Undo); }));
  EXPECT_EQ(form().ListBox1.Lines(), DragWalk());
}

// A range is chosen by dragging across the time axis, or by Shift and a click on a second pose;
// a plain press lets go of it. The list box keeps its one selection.
TEST_F(MotionDragTest, ARangeIsChosenOnTheTimeAxisOrWithShift) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  const int axis = plot.area.bottom + 8;
  ASSERT_TRUE(view.OnTimeAxis(plot.TimeX(1000), axis));
  // From before the second pose to past the second, then past the third.
  ASSERT_TRUE(Do([&] { view.Press(plot.TimeX(1000), axis, false); }));
  ASSERT_TRUE(Do([&] { view.DragTo(plot.TimeX(1500), axis + 30); }));
  EXPECT_EQ(form().RangeNow(), (LineRange{1, 1}));
  ASSERT_TRUE(Do([&] { view.DragTo(plot.TimeX(1900), axis); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().RangeNow(), (LineRange{1, 2}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 0);
  EXPECT_TRUE(view.Stale(640, 360));
  view.Plot(640, 360);
  EXPECT_EQ(view.RangeColumns(), std::pair(plot.TimeX(1200), plot.TimeX(1700)));
  EXPECT_TRUE(form().CommandEnabled(Command::MirrorLines));

  // Shift and a click on the last pose: from the selected line to it.
  const PlotPoint last = PixelOf(view, plot.totalMs, 1500);
  ASSERT_TRUE(Do([&] { view.Press(last.x, last.y, true); }));
  EXPECT_EQ(form().RangeNow(), (LineRange{0, 3}));
  EXPECT_FALSE(view.Dragging());
  EXPECT_EQ(form().ListBox1.ItemIndex(), 0);
  ASSERT_TRUE(Do([&] { view.Press(last.x, last.y - 40, false); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(form().RangeNow(), std::nullopt);
}

// The position axis fits the list; a click on its texts gives the limits' full range, and a
// second the fit again.
TEST_F(MotionDragTest, APositionAxisClickTurnsToTheFullRangeAndBack) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  EXPECT_EQ(plot.lowPosition, 1470);
  EXPECT_EQ(plot.highPosition, 1830);
  const int middle = (plot.area.top + plot.area.bottom) / 2;
  ASSERT_TRUE(Do([&] { view.Press(plot.area.left - 10, middle, false); }));
  EXPECT_TRUE(view.Stale(640, 360));
  EXPECT_EQ(view.Plot(640, 360).lowPosition, form().StartLowerLimit());
  EXPECT_EQ(view.Plot(640, 360).highPosition, form().StartUpperLimit());
  ASSERT_TRUE(Do([&] { view.Press(plot.area.left - 10, middle, false); }));
  EXPECT_EQ(view.Plot(640, 360).lowPosition, 1470);
}

// A click on the time axis puts the cursor there and the sliders take the pose a play reaches
// then; the arrow keys' steps go from pose to pose and select each line.
TEST_F(MotionDragTest, TheTimeCursorShowsThePoseOfItsMoment) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  // Halfway into the second line's 700 ms move, linear: the first joint halfway to 1700.
  const int x = plot.TimeX(850);
  ASSERT_TRUE(Do([&] { view.Press(x, plot.area.bottom + 8, false); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  ASSERT_TRUE(view.CursorMs().has_value());
  const std::int64_t ms = *view.CursorMs();
  EXPECT_NEAR(static_cast<double>(ms), 850,
              static_cast<double>(plot.totalMs) / (plot.area.right - plot.area.left));
  EXPECT_EQ(Positions()[0], 1600 + (100 * (ms - 500) + 350) / 700);
  view.Plot(640, 360);
  EXPECT_EQ(view.CursorX(), plot.TimeX(ms));

  ASSERT_TRUE(Do([&] { view.StepCursor(1); }));
  EXPECT_EQ(view.CursorMs(), 1200);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_EQ(Positions()[0], 1700);
  EXPECT_EQ(Positions()[5], 1800);
  ASSERT_TRUE(Do([&] { view.StepCursor(1); }));
  ASSERT_TRUE(Do([&] { view.StepCursor(1); }));
  ASSERT_TRUE(Do([&] { view.StepCursor(1); }));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 3);
  EXPECT_EQ(Positions()[0], 1500);
  ASSERT_TRUE(Do([&] { view.StepCursor(-1); }));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 2);
  EXPECT_EQ(Positions()[0], 1600);
}

// A click on a legend entry hides that joint's curve, and a press finds none of its poses; a
// second click shows it again, drawn over the others, as is a joint whose pose is taken.
TEST_F(MotionDragTest, ALegendClickHidesAJointAndShowsItOnTop) {
  MotionView view(form());
  const MotionPlot& plot = view.Plot(640, 360);
  const PlotPoint entry = plot.legend[0];
  // The second line's first joint (1700) stands apart; its last (1800) too.
  const PlotPoint knee = PixelOf(view, 1200, 1700);
  ASSERT_TRUE(Do([&] { view.Press(entry.x + 20, entry.y, false); }));
  const MotionPlot& hidden = view.Plot(640, 360);
  EXPECT_TRUE(hidden.hidden[0]);
  EXPECT_TRUE(hidden.curves[0].runs.empty());
  EXPECT_TRUE(hidden.curves[0].dots.empty());
  EXPECT_FALSE(hidden.curves[1].runs.empty());
  EXPECT_EQ(view.PoseAt(knee.x, knee.y), std::nullopt);

  ASSERT_TRUE(Do([&] { view.Press(entry.x + 20, entry.y, false); }));
  const MotionPlot& shown = view.Plot(640, 360);
  EXPECT_FALSE(shown.hidden[0]);
  EXPECT_EQ(shown.drawOrder.back(), 0U);
  EXPECT_EQ(view.PoseAt(knee.x, knee.y), (PoseGrab{1, 0}));

  const PlotPoint last = PixelOf(view, 1200, 1800);
  ASSERT_TRUE(Do([&] { view.Press(last.x, last.y, false); }));
  ASSERT_TRUE(Do([&] { view.Release(); }));
  EXPECT_EQ(view.Plot(640, 360).drawOrder.back(), 5U);
}

// The wheel's steps zoom in time about the moment under the pointer, which stays in its column;
// out again to the whole motion, the zoom ends.
TEST_F(MotionDragTest, ZoomsInTimeAboutTheMomentUnderThePointer) {
  MotionView view(form());
  const MotionPlot plot = view.Plot(640, 360);  // a copy: the view's own is drawn again
  const std::int64_t total = plot.totalMs;
  const int x = plot.TimeX(1200);
  ASSERT_TRUE(Do([&] { view.Zoom(3, x); }));
  ASSERT_TRUE(view.Zoomed());
  const MotionPlot& zoomed = view.Plot(640, 360);
  EXPECT_EQ(zoomed.spanMs, std::llround(static_cast<double>(total) / (1.25 * 1.25 * 1.25)));
  EXPECT_NEAR(zoomed.TimeX(1200), x, 1);
  EXPECT_GT(zoomed.TimeX(1700) - zoomed.TimeX(1200), plot.TimeX(1700) - plot.TimeX(1200));
  EXPECT_EQ(zoomed.timeTicks.back().text, SecondsText(zoomed.fromMs + zoomed.spanMs) + " s");
  // A pose in what is shown is still taken where it is drawn.
  const PlotPoint pose{zoomed.TimeX(1200), zoomed.PositionY(1700)};
  EXPECT_EQ(view.PoseAt(pose.x, pose.y), (PoseGrab{1, 0}));
  ASSERT_TRUE(Do([&] { view.Zoom(-3, x); }));
  EXPECT_FALSE(view.Zoomed());
  EXPECT_EQ(view.Plot(640, 360).spanMs, total);
}

}  // namespace
}  // namespace tarvik
