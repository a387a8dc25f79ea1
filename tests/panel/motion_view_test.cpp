#include "panel/motion_view.h"

#include <gtest/gtest.h>

#include <optional>

#include "panel/main.h"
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
        OpenCase{"OnAScreenGone", WindowPlace{3300, 100, 600, 400}, kBeside}),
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

}  // namespace
}  // namespace tarvik
