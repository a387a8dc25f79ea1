// The Robot window of tarvik.exe: opened from its menu item beside the main window, it draws the
// robot's scene in the pose shown, follows the sliders and the selected line, and its place and
// whether it is open go to the panel for config.txt.

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "panel/main.h"
#include "store/side_settings.h"
#include "tests/win32/window_session.h"
#include "win32/menu.h"
#include "win32/motion_window.h"
#include "win32/robot_window.h"

namespace tarvik::win32::testing {
namespace {

void WriteTwoPoses(const std::filesystem::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary) << "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                                                  << "1900, 1300, 1600, 1600, 1600, 1600,\r\n";
}

COLORREF Rgb(PlotColour colour) { return RGB(colour.red, colour.green, colour.blue); }

// A scene drawn into a bitmap of its size, read back pixel by pixel.
class DrawnScene {
 public:
  explicit DrawnScene(const RobotScene& scene)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(Bitmap(scene)) {
    old_ = SelectObject(dc_, bitmap_);
    DrawRobotScene(dc_, scene);
  }
  ~DrawnScene() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  DrawnScene(const DrawnScene&) = delete;
  DrawnScene& operator=(const DrawnScene&) = delete;
  DrawnScene(DrawnScene&&) = delete;
  DrawnScene& operator=(DrawnScene&&) = delete;

  [[nodiscard]] COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  static HBITMAP Bitmap(const RobotScene& scene) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = scene.width;
    info.bmiHeader.biHeight = -scene.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }

  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_ = nullptr;
};

// Each kind of mark where the scene puts it, in its colours, later kinds over earlier ones.
TEST(RobotDrawing, DrawsEveryKindOfMarkInItsPlace) {
  RobotScene scene;
  scene.width = 200;
  scene.height = 150;
  const PlotColour grey{0x90, 0x90, 0x90};
  const PlotColour blue{0, 0, 0xc0};
  const PlotColour red{0xd0, 0, 0};
  const PlotColour yellow{0xf0, 0xd0, 0};
  scene.polygons.push_back({{{10, 100}, {90, 100}, {90, 140}, {10, 140}}, grey, grey});
  scene.lines.push_back({{20, 20}, {20, 120}, blue, 4});
  scene.circles.push_back({{150, 50}, 10, yellow, red, RobotViewName::kSide, 3});
  scene.texts.push_back({{100, 120}, "Tips over", red});
  const DrawnScene drawn(scene);
  EXPECT_EQ(drawn.At(5, 5), RGB(0xff, 0xff, 0xff));
  EXPECT_EQ(drawn.At(60, 130), Rgb(grey));
  EXPECT_EQ(drawn.At(20, 110), Rgb(blue));
  EXPECT_EQ(drawn.At(20, 60), Rgb(blue));
  EXPECT_EQ(drawn.At(150, 50), Rgb(yellow));
  EXPECT_EQ(drawn.At(150, 40), Rgb(red));
  EXPECT_EQ(drawn.At(150, 38), RGB(0xff, 0xff, 0xff));
  // Some of the text's pixels, around its middle line and right of its left end.
  int text = 0;
  for (int y = 112; y <= 128; ++y) {
    for (int x = 100; x < 160; ++x) {
      text += drawn.At(x, y) == Rgb(red) ? 1 : 0;
    }
  }
  EXPECT_GT(text, 20);
  for (int x = 80; x < 99; ++x) {
    EXPECT_NE(drawn.At(x, 120), Rgb(red)) << x;
  }
}

class RobotWindowSession : public WindowSession {
 protected:
  const RobotWindow& Robot() {
    Pump();
    const RobotWindow* robot = window().Robot();
    EXPECT_NE(robot, nullptr);
    UpdateWindow(robot->Handle());
    return *robot;
  }
  void Menu(const char* item) {
    SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf(item), 0);
  }
};

TEST_F(RobotWindowSession, OpensBesideAndFollowsTheSlidersAndTheSelectedLine) {
  Start({}, WriteTwoPoses);
  EXPECT_EQ(window().Robot(), nullptr);
  Menu("Robot1");
  HWND robot = Robot().Handle();
  EXPECT_NE(IsWindowVisible(robot), FALSE);
  EXPECT_EQ(WindowText(robot), L"Robot");
  RECT main{};
  RECT beside{};
  RECT both{};
  GetWindowRect(window().Handle(), &main);
  GetWindowRect(robot, &beside);
  EXPECT_EQ(IntersectRect(&both, &main, &beside), FALSE);
  RECT client{};
  GetClientRect(robot, &client);
  ASSERT_NE(Robot().LastScene(), nullptr);
  EXPECT_EQ(Robot().LastScene()->width, client.right);
  EXPECT_EQ(Robot().LastScene()->height, client.bottom);
  // Narrowed, if need be, to the room beside the main window on a small screen.
  EXPECT_GE(client.right, kMinSceneWidth);
  EXPECT_LE(client.right, kRobotWindowWidth);
  EXPECT_EQ(Robot().LastPose(), (Pose{1600, 1600, 1600, 1600, 1600, 1600}));

  // A line selected in the list shows its pose; a slider moved after it shows the sliders.
  HWND list = Find("ListBox1");
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(window().Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(Robot().LastPose(), (Pose{1900, 1300, 1600, 1600, 1600, 1600}));
  HWND slider = Find("TrackBar6");
  SendMessageW(slider, TBM_SETPOS, TRUE, 2000);
  SendMessageW(window().Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2000),
               reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Robot().LastPose(), (Pose{1600, 1600, 1600, 1600, 1600, 2000}));

  // Moved and sized, it tells the panel; closed, it is only hidden, and says it is closed.
  MoveWindow(robot, 30, 40, 500, 300, TRUE);
  Pump();
  // Its drawing area, as the Linux window keeps its place too.
  GetClientRect(robot, &client);
  POINT corner{0, 0};
  ClientToScreen(robot, &corner);
  EXPECT_EQ(form().RobotPlace, (WindowPlace{corner.x, corner.y, client.right, client.bottom}));
  EXPECT_TRUE(form().RobotOpen);
  SendMessageW(robot, WM_CLOSE, 0, 0);
  EXPECT_EQ(IsWindowVisible(robot), FALSE);
  EXPECT_FALSE(form().RobotOpen);
  Menu("Robot1");
  EXPECT_NE(IsWindowVisible(robot), FALSE);
  GetWindowRect(robot, &beside);
  EXPECT_EQ(beside.left, 30);
  EXPECT_EQ(beside.right - beside.left, 500);
}

// How far apart the front view draws the two hips, joints 1 and 6.
int HipsApart(const RobotScene& scene) {
  int right = 0;
  int left = 0;
  for (const SceneCircle& circle : scene.circles) {
    if (circle.view == RobotViewName::kFront && circle.joint == 1) {
      right = circle.centre.x;
    } else if (circle.view == RobotViewName::kFront && circle.joint == 6) {
      left = circle.centre.x;
    }
  }
  return left > right ? left - right : right - left;
}

// What the Robot Setup dialog showed, and the hip width the user types into it.
std::wstring setupTitle;
std::wstring hipsShown;

BOOL CALLBACK AnswerSetup(HWND window, LPARAM /*unused*/) {
  std::array<wchar_t, 16> kind{};
  GetClassNameW(window, kind.data(), static_cast<int>(kind.size()));
  if (std::wstring_view(kind.data()) != L"#32770") {
    return TRUE;
  }
  setupTitle = WindowText(window);
  hipsShown = WindowText(GetDlgItem(window, 301));
  SetDlgItemTextW(window, 301, L"120");
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK AnswerSetupWhenShown(HWND /*window*/, UINT /*message*/, UINT_PTR timer,
                                   DWORD /*time*/) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), AnswerSetup, 0);
}

// Robot Setup's OK redraws the Robot window at once as the body now is.
TEST_F(RobotWindowSession, RobotSetupRedrawsAtOnce) {
  Start({}, WriteTwoPoses);
  Menu("Robot1");
  ASSERT_NE(Robot().LastScene(), nullptr);
  const int hipsBefore = HipsApart(*Robot().LastScene());
  SetTimer(nullptr, 0, 300, AnswerSetupWhenShown);
  Menu("RobotSetup1");
  EXPECT_EQ(setupTitle, L"Robot Setup");
  EXPECT_EQ(hipsShown, L"60");
  EXPECT_EQ(form().Body.hipWidthMm, 120);
  EXPECT_GT(HipsApart(*Robot().LastScene()), hipsBefore);
}

// Both side windows left open come back at the next start where they were, the main window
// keeping the keyboard.
TEST_F(RobotWindowSession, TheWindowsLeftOpenComeBackAtTheNextStart) {
  Start({}, WriteTwoPoses);
  Menu("Motion1");
  Menu("Robot1");
  Pump();
  MoveWindow(window().Robot()->Handle(), 60, 50, 420, 330, TRUE);
  Pump();
  ASSERT_TRUE(form().FormClose());
  EXPECT_EQ(LoadSideSettings(folder()).Get("robotview.open"), "1");
  EXPECT_EQ(LoadSideSettings(folder()).Get("motion.open"), "1");

  Restart();
  ASSERT_NE(window().Robot(), nullptr);
  ASSERT_NE(window().Motion(), nullptr);
  EXPECT_NE(IsWindowVisible(window().Robot()->Handle()), FALSE);
  EXPECT_NE(IsWindowVisible(window().Motion()->Handle()), FALSE);
  RECT place{};
  GetWindowRect(window().Robot()->Handle(), &place);
  EXPECT_EQ(place.left, 60);
  EXPECT_EQ(place.bottom - place.top, 330);
  EXPECT_EQ(GetActiveWindow(), window().Handle());

  // Closed, the Motion window stays closed at the next start.
  SendMessageW(window().Motion()->Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(form().FormClose());
  Restart();
  EXPECT_EQ(window().Motion(), nullptr);
  EXPECT_NE(window().Robot(), nullptr);
}

}  // namespace
}  // namespace tarvik::win32::testing
