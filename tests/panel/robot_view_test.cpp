#include "panel/robot_view.h"

#include <gtest/gtest.h>

#include <optional>

#include "panel/main.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

class RobotViewTest : public test::PanelTest {
 protected:
  // The pose the view shows after laying the scene out again, which it must find needed.
  Pose Shown(RobotView& view) {
    EXPECT_TRUE(view.Stale(400, 300));
    view.Scene(400, 300);
    EXPECT_FALSE(view.Stale(400, 300));
    return view.LastPose();
  }
};

constexpr Pose kFirst = {1000, 1100, 1200, 1300, 1400, 1500};
constexpr Pose kThird = {1700, 1800, 1900, 2000, 2100, 2200};

// The sliders' pose, or the selected line's, whichever the user changed last; a line that holds
// no pose leaves the sliders' pose on show.
TEST_F(RobotViewTest, ShowsTheSlidersOrTheSelectedLineWhicheverChangedLast) {
  Start();
  Fill({"1000, 1100, 1200, 1300, 1400, 1500,", "1600, x", "1700, 1800, 1900, 2000, 2100, 2200,"},
       -1);
  RobotView view(form());
  EXPECT_EQ(Shown(view), Positions());

  Do([&] { form().ListBox1.SetItemIndex(0); });
  EXPECT_EQ(Shown(view), kFirst);
  Do([&] { form().Joint(2).TrackBar.SetPosition(900); });
  EXPECT_EQ(Shown(view), Positions());
  EXPECT_EQ(view.LastPose()[1], 900);

  Do([&] { form().ListBox1.SetItemIndex(2); });
  EXPECT_EQ(Shown(view), kThird);
  Do([&] { form().ListBox1.SetItemIndex(1); });
  EXPECT_EQ(Shown(view), Positions());
  Do([&] { form().ListBox1.SetItemIndex(2); });
  EXPECT_EQ(Shown(view), kThird);
  // The line rewritten from the sliders shows its new pose.
  Do([&] { form().Run(Command::ReWrite); });
  EXPECT_EQ(Shown(view), Positions());
  // Nothing selected any more: the sliders.
  Do([&] { form().ListBox1.SetItemIndex(0); });
  EXPECT_EQ(Shown(view), kFirst);
  Do([&] { form().ListBox1.SetItemIndex(-1); });
  EXPECT_EQ(Shown(view), Positions());
}

// Laid out again for another size or another body, and only then.
TEST_F(RobotViewTest, LaysTheSceneOutAgainForASizeOrABody) {
  Start();
  RobotView view(form());
  EXPECT_EQ(view.Scene(400, 300).width, 400);
  EXPECT_FALSE(view.Stale(400, 300));
  EXPECT_TRUE(view.Stale(401, 300));
  EXPECT_EQ(view.Scene(401, 299).height, 299);
  // Below the smallest picture the scene is that size, and so not stale.
  EXPECT_EQ(view.Scene(10, 10).width, kMinSceneWidth);
  EXPECT_FALSE(view.Stale(20, 20));
  form().Body.thighMm += 10;
  EXPECT_TRUE(view.Stale(10, 10));
}

// While a play runs, the pose is the play's frame on the way, not the line it moves into.
TEST_F(RobotViewTest, FollowsAPlaysFrames) {
  Start();
  Connect();
  Fill({"1000, 1100, 1200, 1300, 1400, 1500, 1000,", "1700, 1800, 1900, 2000, 2100, 2200, 1000,"},
       -1);
  RobotView view(form());
  Shown(view);
  Do([&] { form().ListBox1.SetItemIndex(0); });
  EXPECT_EQ(Shown(view), kFirst);
  form().PlayConfig = PlaySettings{500, true, Easing::kLinear, false};
  Do([&] { form().Run(Command::Play); });
  ASSERT_TRUE(form().Playing());
  Do([&] { form().PlayTick(*form().PlayDeadline()); });
  const Pose frame = Positions();
  EXPECT_NE(frame, kFirst);
  EXPECT_EQ(Shown(view), frame);
}

// The Motion and Robot windows' places and whether they were open, from one run to the next.
TEST_F(RobotViewTest, TheSideWindowsComeBackAsTheyWereLeft) {
  Start();
  EXPECT_FALSE(form().MotionOpen);
  EXPECT_FALSE(form().RobotOpen);
  EXPECT_EQ(form().RobotPlace, std::nullopt);
  form().MotionOpen = true;
  form().RobotOpen = true;
  form().RobotPlace = WindowPlace{-30, 40, 420, 310};
  ASSERT_TRUE(form().FormClose());
  const SideSettings side = LoadSideSettings(Folder());
  EXPECT_EQ(side.Get("robotview.open"), "1");
  EXPECT_EQ(side.Get("robotview.left"), "-30");
  EXPECT_EQ(side.Get("motion.open"), "1");

  Restart();
  EXPECT_TRUE(form().MotionOpen);
  EXPECT_TRUE(form().RobotOpen);
  EXPECT_EQ(form().RobotPlace, (WindowPlace{-30, 40, 420, 310}));
  form().RobotOpen = false;
  ASSERT_TRUE(form().FormClose());
  Restart();
  EXPECT_FALSE(form().RobotOpen);
  EXPECT_TRUE(form().MotionOpen);
}

}  // namespace
}  // namespace tarvik
