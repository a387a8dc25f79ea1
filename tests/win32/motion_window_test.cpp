// The Motion window of tarvik.exe: opened from its menu item beside the main window, it follows a
// change of the list and of the selection, a click on a pose selects that line, and its place goes
// to the panel for config.txt.

#include <windows.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/main.h"
#include "tests/win32/window_session.h"
#include "win32/menu.h"
#include "win32/motion_window.h"

namespace tarvik::win32::testing {
namespace {

// Three poses, the second with a time of its own: 0.5 s, 1.4 s, 1.9 s.
void WriteWalk(const std::filesystem::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary) << "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                                                  << "1900, 1600, 1600, 1600, 1600, 1300, 900,\r\n"
                                                  << "1600, 1600, 1600, 1600, 1600, 1600,\r\n";
}

class MotionWindowSession : public WindowSession {
 protected:
  // The plot as the window drew it after what is queued has been served.
  const MotionPlot& Drawn() {
    Pump();
    UpdateWindow(window().Motion()->Handle());
    const MotionPlot* plot = window().Motion()->LastPlot();
    EXPECT_NE(plot, nullptr);
    static const MotionPlot kNone;
    return plot != nullptr ? *plot : kNone;
  }
  void Menu(const char* item) {
    SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf(item), 0);
  }
};

// Standing on the right foot with the body over neither, out of the box: the pose is marked red
// over its column; the standing default pose around it is not.
TEST_F(MotionWindowSession, MarksAPoseThatTipsOver) {
  Start({}, [](const std::filesystem::path& folder) {
    std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428, 1414, 1407, 2070, 2178,\r\n"
                                                    << "664, 1428, 1414, 1407, 1470, 2778,\r\n"
                                                    << "664, 1428, 1414, 1407, 2070, 2178,\r\n";
  });
  Menu("Motion1");
  ASSERT_NE(window().Motion(), nullptr);
  const MotionPlot& plot = Drawn();
  ASSERT_EQ(plot.tipping, std::vector<int>{plot.TimeX(1000)});
  HWND motion = window().Motion()->Handle();
  HDC dc = GetDC(motion);
  const COLORREF marked = GetPixel(dc, plot.TimeX(1000), plot.area.top + 2);
  const COLORREF standing = GetPixel(dc, plot.TimeX(500), plot.area.top + 2);
  ReleaseDC(motion, dc);
  EXPECT_EQ(marked, RGB(0xd0, 0, 0));
  EXPECT_NE(standing, RGB(0xd0, 0, 0));
}

// The left knee goes at most 600 positions a second, and the default 500 ms of line 2 and 3 asks
// 600 of it: both moves are marked orange at the bottom edge and named.
TEST_F(MotionWindowSession, NamesAMoveFasterThanAJointsTopSpeed) {
  Start({}, [](const std::filesystem::path& folder) {
    std::ofstream(folder / "config.txt", std::ios::binary) << "robot.joint5.speed=600\n";
    std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428, 1414, 1407, 2070, 2178,\r\n"
                                                    << "664, 1428, 1414, 1407, 1470, 2178,\r\n"
                                                    << "664, 1428, 1414, 1407, 2070, 2178,\r\n";
  });
  Menu("Motion1");
  ASSERT_NE(window().Motion(), nullptr);
  const MotionPlot& plot = Drawn();
  ASSERT_EQ(plot.tooFast, (std::vector<int>{plot.TimeX(1000), plot.TimeX(1500)}));
  ASSERT_EQ(plot.speedNotes.size(), 2U);
  EXPECT_TRUE(plot.speedNotes[0].text.starts_with("line 2: joint 5 ("));
  EXPECT_TRUE(plot.speedNotes[0].text.ends_with(") needs 1000 ms at its top speed, has 500 ms"));
  HWND motion = window().Motion()->Handle();
  HDC dc = GetDC(motion);
  const COLORREF marked = GetPixel(dc, plot.TimeX(1000), plot.area.bottom - 2);
  const COLORREF still = GetPixel(dc, plot.TimeX(500), plot.area.bottom - 2);
  ReleaseDC(motion, dc);
  EXPECT_EQ(marked, RGB(0xe0, 0x70, 0));
  EXPECT_NE(still, RGB(0xe0, 0x70, 0));
}

TEST_F(MotionWindowSession, OpensBesideAndFollowsTheListTheSelectionAndAClick) {
  Start({}, WriteWalk);
  Menu("Motion1");
  ASSERT_NE(window().Motion(), nullptr);
  HWND motion = window().Motion()->Handle();
  EXPECT_NE(IsWindowVisible(motion), FALSE);
  EXPECT_EQ(WindowText(motion), L"Motion");
  RECT main{};
  RECT beside{};
  RECT both{};
  GetWindowRect(window().Handle(), &main);
  GetWindowRect(motion, &beside);
  EXPECT_EQ(IntersectRect(&both, &main, &beside), FALSE);
  EXPECT_EQ(Drawn().totalMs, 1900);
  EXPECT_EQ(Drawn().curves[0].dots.size(), 3U);

  // Record adds a pose at the default time; Undo takes it away.
  Menu("Record1");
  EXPECT_EQ(Drawn().totalMs, 2400);
  EXPECT_EQ(Drawn().curves[0].dots.size(), 4U);
  Menu("Undo1");
  EXPECT_EQ(Drawn().totalMs, 1900);

  // A line selected in the list is marked at its moment.
  HWND list = Find("ListBox1");
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(window().Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
  EXPECT_EQ(Drawn().selectedX, Drawn().TimeX(1400));

  // A click on a pose selects its line, in the panel and in the list box.
  const int x = Drawn().TimeX(1900) - 2;
  PostMessageW(motion, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 100));
  PostMessageW(motion, WM_LBUTTONUP, 0, MAKELPARAM(x, 100));
  EXPECT_EQ(Drawn().selectedX, Drawn().TimeX(1900));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);

  // Moved and sized, it tells the panel, which keeps the place for config.txt.
  MoveWindow(motion, 30, 40, 500, 300, TRUE);
  Pump();
  // Its drawing area, as the Linux window keeps its place too.
  RECT client{};
  GetClientRect(motion, &client);
  POINT corner{0, 0};
  ClientToScreen(motion, &corner);
  EXPECT_EQ(form().MotionPlace, (WindowPlace{corner.x, corner.y, client.right, client.bottom}));
  EXPECT_GT(corner.x, 30);
  EXPECT_LT(client.right, 500);
  // Closed, it is only hidden; the menu item shows it again where it was.
  SendMessageW(motion, WM_CLOSE, 0, 0);
  EXPECT_EQ(IsWindowVisible(motion), FALSE);
  Menu("Motion1");
  Pump();
  EXPECT_NE(IsWindowVisible(motion), FALSE);
  GetWindowRect(motion, &beside);
  EXPECT_EQ(beside.left, 30);
  EXPECT_EQ(beside.right - beside.left, 500);
}

// Dragged by the mouse: 40 pixels sideways move the second line's time by 40 columns' worth,
// 30 pixels up the last joint's position by 30 rows' worth; each is one Undo step, and Redo
// brings it back.
TEST_F(MotionWindowSession, ADraggedPoseChangesItsTimeOrItsPositionAsOneUndoStep) {
  Start({}, WriteWalk);
  Menu("Motion1");
  ASSERT_NE(window().Motion(), nullptr);
  HWND motion = window().Motion()->Handle();
  const MotionPlot& plot = Drawn();
  const double msPerColumn = static_cast<double>(plot.totalMs) / (plot.area.right - plot.area.left);
  const double perRow = static_cast<double>(plot.highPosition - plot.lowPosition) /
                        (plot.area.bottom - plot.area.top);
  const int x = plot.TimeX(1400);
  const int y = plot.PositionY(1300);
  const auto drag = [&](int toX, int toY) {
    PostMessageW(motion, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(motion, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((x + toX) / 2, (y + toY) / 2));
    PostMessageW(motion, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
    PostMessageW(motion, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
    Pump();
  };
  const std::string before(form().ListBox1.Line(1));

  drag(x + 40, y);
  const long long ms = std::llround((900 + 40 * msPerColumn) / 10) * 10;
  const std::string timed = "1900, 1600, 1600, 1600, 1600, 1300, " + std::to_string(ms) + ",";
  EXPECT_EQ(form().ListBox1.Line(1), timed);
  EXPECT_EQ(Drawn().totalMs, 1000 + ms);
  Menu("Undo1");
  EXPECT_EQ(form().ListBox1.Line(1), before);
  Menu("Redo1");
  EXPECT_EQ(form().ListBox1.Line(1), timed);
  Menu("Undo1");

  Drawn();
  drag(x, y - 30);
  const long long position = std::llround(1300 + 30 * perRow);
  EXPECT_EQ(form().ListBox1.Line(1),
            "1900, 1600, 1600, 1600, 1600, " + std::to_string(position) + ", 900,");
  EXPECT_EQ(form().ListBox1.Line(0), "1600, 1600, 1600, 1600, 1600, 1600,");
  Menu("Undo1");
  EXPECT_EQ(form().ListBox1.Line(1), before);
}

// The pointer over a pose, with no button down, names its line's time in a tip beside it, which
// goes once the pointer leaves the pose.
TEST_F(MotionWindowSession, APoseUnderThePointerNamesItsLinesTime) {
  Start({}, WriteWalk);
  Menu("Motion1");
  ASSERT_NE(window().Motion(), nullptr);
  HWND motion = window().Motion()->Handle();
  const MotionPlot& plot = Drawn();
  const int x = plot.TimeX(1400);
  const int y = plot.PositionY(1300);
  PostMessageW(motion, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  Pump();
  const std::optional<DragTip>& tip = window().Motion()->HoverTip();
  ASSERT_TRUE(tip.has_value());
  EXPECT_EQ(tip->text, "line 2: 900 ms");
  PostMessageW(motion, WM_MOUSEMOVE, 0, MAKELPARAM(plot.area.left + 1, plot.area.top + 1));
  Pump();
  EXPECT_FALSE(window().Motion()->HoverTip().has_value());
}

}  // namespace
}  // namespace tarvik::win32::testing
