// The real tarvik.exe under Wine, driven by X input events: what a user does, what reaches the
// line, the clipboard and the program's files.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/frame.h"
#include "tests/win32/wine_window.h"

namespace tarvik::win32::testing {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// Centres of controls in the client area.
constexpr Point kStepMode{16, 183};     // "1"
constexpr Point kReplay{16, 206};       // ">"
constexpr Point kSendSliders{16, 230};  // "<"
constexpr Point kFirstLine{80, 158};
constexpr int kListLine = 13;
constexpr Point kValue1{387, 13};
constexpr Point kPortField{313, 165};
constexpr Point kSpeedText{310, 186};
constexpr Point kSquare{384, 195};
// The thumb of TrackBar2 at 1600, halfway along 400..2800.
constexpr Point kKneeThumb{210, 39};

constexpr Pose kStartPose = {1600, 1600, 1600, 1600, 1600, 1600};
constexpr int kBase = 400;
constexpr milliseconds kTick{200};

std::string FrameOf(const Pose& pose) { return std::string(FrameText(BuildFrame(pose, kBase))); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class WindowUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingForWineWindow(); !missing.empty()) {
      GTEST_SKIP() << missing;
    }
    window_.emplace();
  }

  void Start(const std::vector<std::string>& arguments = {}) {
    ASSERT_TRUE(window_->Start(arguments)) << "no window appeared";
  }

  // Connects with Ctrl+N and takes the first frame, which is the pose the sliders show.
  void Connect(const Pose& shown = kStartPose) {
    WineWindow::Key("ctrl+n");
    ASSERT_EQ(window_->TakeAtLeast(kFrameSize, 3s), FrameOf(shown));
  }

  // Start-up has stored config.dt already: taken away before the exit, it is there afterwards
  // only if the exit stored it.
  void RemoveConfig() const {
    ASSERT_TRUE(std::filesystem::remove(window_->Folder() / "config.dt"));
  }

  void ExitWithCtrlX() {
    WineWindow::Key("ctrl+x");
    EXPECT_EQ(window_->WaitForExit(10s), 0);
  }

  std::optional<WineWindow> window_;
};

TEST_F(WindowUnderWine, ConnectSendsThePose) {
  Start();
  // The menu's key wins inside the speed box's text.
  window_->Click(kSpeedText);
  Connect();
  // Nothing changed, so the ticks that follow send nothing.
  std::this_thread::sleep_for(3 * kTick);
  EXPECT_EQ(window_->Take(), "");
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, ADraggedSliderSendsOneFrameWithinATick) {
  Start();
  Connect();
  window_->Press(kKneeThumb);
  window_->MoveTo({kKneeThumb.x + 60, kKneeThumb.y});
  // Held still for more than a tick: the one new pose has gone out once.
  const std::string frame = window_->TakeAtLeast(kFrameSize, 2 * kTick);
  std::this_thread::sleep_for(2 * kTick);
  const std::string more = window_->Take();
  window_->Release();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kFrameSize)) << frame;
  EXPECT_EQ(more, "");
  const std::string start = FrameOf(kStartPose);
  // Only the knee's two letters differ.
  EXPECT_NE(frame.substr(2, 2), start.substr(2, 2));
  EXPECT_EQ(frame.substr(0, 2) + frame.substr(4), start.substr(0, 2) + start.substr(4));
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, StepModeSendsOnlyOnCommand) {
  WriteFile(window_->Folder() / "TMP", "1000, 1100, 1200, 1300, 1400, 1500,\r\n");
  Start();
  Connect();
  window_->Click(kStepMode);
  // A click on the knee's track pages its slider; in step mode the tick does not send it.
  window_->Click({kKneeThumb.x - 100, kKneeThumb.y});
  std::this_thread::sleep_for(3 * kTick);
  EXPECT_EQ(window_->Take(), "");
  // "<" sends the sliders as they stand.
  window_->Click(kSendSliders);
  const std::string sliders = window_->TakeAtLeast(kFrameSize, 2s);
  const std::string start = FrameOf(kStartPose);
  ASSERT_EQ(sliders.size(), static_cast<std::size_t>(kFrameSize)) << sliders;
  EXPECT_NE(sliders.substr(2, 2), start.substr(2, 2));
  EXPECT_EQ(sliders.substr(0, 2) + sliders.substr(4), start.substr(0, 2) + start.substr(4));
  // ">" replays the selected line.
  window_->Click(kFirstLine);
  window_->Click(kReplay);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({1000, 1100, 1200, 1300, 1400, 1500}));
  ExitWithCtrlX();
}

// Each line goes over its own time; Ctrl+Shift+P starts at the first line whatever is selected.
TEST_F(WindowUnderWine, PlayFromStartPlaysEachLineOverItsTime) {
  WriteFile(
      window_->Folder() / "TMP",
      "1000, 1100, 1200, 1300, 1400, 1500, 100,\r\n2000, 2100, 2200, 2300, 2400, 2500, 300,\r\n");
  // Each pose alone, without the in-between frames a new folder plays.
  WriteFile(window_->Folder() / "config.txt", "play.steps=0\r\n");
  Start();
  Connect();
  window_->Click(kStepMode);
  window_->Click(kFirstLine);
  WineWindow::Key("Down");
  WineWindow::Key("ctrl+shift+p");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({1000, 1100, 1200, 1300, 1400, 1500}));
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({2000, 2100, 2200, 2300, 2400, 2500}));
  // Not a timing test: only that the second pose waited for its 300 ms at all.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  ExitWithCtrlX();
}

// With soft start on, Ctrl+N sends the pose last sent in the run before first, then moves the
// knee its 400 positions to the sliders' at its top speed of 1000 a second, in even steps; the
// exit keeps where the robot was left.
TEST_F(WindowUnderWine, SoftStartMovesFromThePoseLastSentToTheSliders) {
  const Pose lastRun{1600, 1200, 1600, 1600, 1600, 1600};
  WriteFile(window_->Folder() / "config.txt",
            "robot.soft_start=1\r\nrobot.joint2.speed=1000\r\n"
            "robot.last_sent=1600, 1200, 1600, 1600, 1600, 1600\r\n");
  Start();
  WineWindow::Key("ctrl+n");
  const auto connected = std::chrono::steady_clock::now();
  std::string bytes = window_->TakeAtLeast(kFrameSize, 3s);
  while (!bytes.ends_with(FrameOf(kStartPose))) {
    const std::string more = window_->TakeAtLeast(kFrameSize, 2s);
    ASSERT_FALSE(more.empty()) << "the move stopped short: " << bytes;
    bytes += more;
  }
  const auto took = std::chrono::steady_clock::now() - connected;
  ASSERT_EQ(bytes.size() % kFrameSize, 0U) << bytes;
  std::vector<Pose> poses;
  for (std::size_t at = 0; at < bytes.size(); at += kFrameSize) {
    poses.push_back(DecodeFrame(std::string_view(bytes).substr(at, kFrameSize), kBase));
  }
  EXPECT_EQ(poses.front(), lastRun) << "the first frame is not the pose last sent";
  // Not a timing test (the panel's tests pin the pace): only that the knee took most of its 400 ms
  // counted from when the key had gone, in steps of no more than a frame's worth, the other
  // joints standing still.
  EXPECT_GE(took, 300ms);
  ASSERT_GE(poses.size(), 10U);
  for (std::size_t i = 1; i < poses.size(); ++i) {
    EXPECT_GT(poses[i][1], poses[i - 1][1]) << "frame " << i;
    EXPECT_LE(poses[i][1] - poses[i - 1][1], 20) << "frame " << i;
    EXPECT_EQ(poses[i][0], 1600);
    EXPECT_EQ(poses[i][5], 1600);
  }
  std::this_thread::sleep_for(3 * kTick);
  EXPECT_EQ(window_->Take(), "") << "the send tick sent after the move";
  ExitWithCtrlX();
  EXPECT_NE(ReadFile(window_->Folder() / "config.txt")
                .find("robot.last_sent=1600, 1600, 1600, 1600, 1600, 1600"),
            std::string::npos);
}

TEST_F(WindowUnderWine, RecordUndoAndCopyAllReachTheClipboard) {
  WriteFile(window_->Folder() / "TMP", "1000, 1100, 1200, 1300, 1400, 1500,\r\n");
  Start();
  WineWindow::Key("ctrl+r");
  // A second Record, taken back by Ctrl+Z.
  WineWindow::Key("ctrl+r");
  WineWindow::Key("ctrl+z");
  WineWindow::Key("ctrl+a");
  // Read as another X program reads it, through Wine's bridge to the X clipboard.
  std::string text = WineWindow::ClipboardText(5s);
  // Wine hands CF_TEXT to X programs with its line ends as X text has them, LF alone.
  std::erase(text, '\r');
  EXPECT_EQ(text, "1000, 1100, 1200, 1300, 1400, 1500,\n1600, 1600, 1600, 1600, 1600, 1600,\n");
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "TMP"),
            "1000, 1100, 1200, 1300, 1400, 1500,\r\n1600, 1600, 1600, 1600, 1600, 1600,\r\n");
}

// The plot's grey frame in a window's pixels: its first and last row and column, found as the
// rows that hold a long run of its grey.
struct PlotEdges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

std::optional<PlotEdges> PlotEdgesIn(const std::vector<std::uint32_t>& pixels,
                                     const ScreenRect& area) {
  constexpr std::uint32_t kFrameGrey = 0x808080;
  std::optional<PlotEdges> edges;
  for (int y = 0; y < area.height; ++y) {
    int run = 0;
    for (int x = 0; x < area.width; ++x) {
      run = pixels[static_cast<std::size_t>(y * area.width + x)] == kFrameGrey ? run + 1 : 0;
      if (run > area.width / 2) {
        int end = x;
        while (end + 1 < area.width &&
               pixels[static_cast<std::size_t>(y * area.width + end + 1)] == kFrameGrey) {
          ++end;
        }
        if (!edges) {
          edges = PlotEdges{x - run + 1, y, end, y};
        }
        edges->bottom = y;
        break;
      }
    }
  }
  if (edges) {
    // The top edge from the left one, which runs up unbroken from the bottom to it, whatever is
    // drawn along the top row.
    const auto grey = [&](int x, int y) {
      return pixels[static_cast<std::size_t>(y * area.width + x)] == kFrameGrey;
    };
    int top = edges->bottom;
    while (top > 0 && grey(edges->left, top - 1)) {
      --top;
    }
    edges->top = top;
  }
  return edges;
}

// The Motion window dragged with the pointer: 40 pixels sideways change the second line's time
// by 40 columns' worth of the plot's own scale, 30 pixels up its last joint's position by 30 rows'
// worth; Ctrl+Z takes each back and Ctrl+Y brings it again; the other lines stay as they were.
TEST_F(WindowUnderWine, AMotionWindowPoseDraggedByThePointerChangesItsLineAsOneUndoStep) {
  // 0.5 s, 1.4 s, 1.9 s; the default limits 400..2800.
  WriteFile(window_->Folder() / "TMP",
            "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
            "1900, 1600, 1600, 1600, 1600, 1300, 900,\r\n"
            "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  Start();
  WineWindow::Key("ctrl+g");
  const std::optional<std::string> motion = WineWindow::WaitForOnlyWindow("^Motion$", 10s);
  ASSERT_TRUE(motion.has_value()) << "no Motion window";
  std::this_thread::sleep_for(500ms);
  const ScreenRect area = WineWindow::PlaceOf(*motion);
  const std::vector<std::uint32_t> pixels = WineWindow::Pixels(*motion, area);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(area.width) * area.height)
      << "the Motion window's pixels were not read";
  const std::optional<PlotEdges> plot = PlotEdgesIn(pixels, area);
  ASSERT_TRUE(plot.has_value()) << "the plot's frame was not found";
  ASSERT_GT(plot->bottom - plot->top, 100) << plot->top << " " << area.width << "x" << area.height;
  // A click on the position axis's numbers: the axis over the limits rather than the list's own.
  const Point axis{area.x + plot->left - 12, area.y + (plot->top + plot->bottom) / 2};
  WineWindow::DragOnScreen(axis, axis);
  const int columns = plot->right - plot->left;
  const int rows = plot->bottom - plot->top;
  // The second line's pose, its last joint at 1300, where the plot puts it.
  const Point pose{area.x + plot->left + (1400 * columns + 950) / 1900,
                   area.y + plot->bottom - ((1300 - 400) * rows + 1200) / 2400};
  const auto list = [] {
    WineWindow::Key("ctrl+a");
    std::string text = WineWindow::ClipboardText(5s);
    std::erase(text, '\r');
    return text;
  };
  const std::string before = list();

  WineWindow::DragOnScreen(pose, {pose.x + 40, pose.y});
  const long long ms = std::llround((900 + 40 * 1900.0 / columns) / 10) * 10;
  const std::string timed =
      "1600, 1600, 1600, 1600, 1600, 1600,\n1900, 1600, 1600, 1600, 1600, 1300, " +
      std::to_string(ms) + ",\n1600, 1600, 1600, 1600, 1600, 1600,\n";
  EXPECT_EQ(list(), timed);
  WineWindow::Key("ctrl+z");
  EXPECT_EQ(list(), before);
  WineWindow::Key("ctrl+y");
  EXPECT_EQ(list(), timed);
  WineWindow::Key("ctrl+z");

  WineWindow::DragOnScreen(pose, {pose.x, pose.y - 30});
  const long long position = std::llround(1300 + 30 * 2400.0 / rows);
  EXPECT_EQ(list(), "1600, 1600, 1600, 1600, 1600, 1600,\n1900, 1600, 1600, 1600, 1600, " +
                        std::to_string(position) + ", 900,\n1600, 1600, 1600, 1600, 1600, 1600,\n");
  WineWindow::Key("ctrl+z");
  EXPECT_EQ(list(), before);
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, ACyrillicLineReachesOtherProgramsAsCyrillic) {
  // "Шаг" in Windows-1251, as the files hold it.
  WriteFile(window_->Folder() / "TMP", "\xD8\xE0\xE3\r\n");
  Start();
  WineWindow::Key("ctrl+a");
  std::string text = WineWindow::ClipboardText(5s);
  std::erase(text, '\r');
  EXPECT_EQ(text, "\u0428\u0430\u0433\n");
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, LoadTakesAModelFileChosenInTheDialog) {
  const std::string model =
      "700, 800, 900, 1000, 1100, 1200,\r\n1300, 1400, 1500, 1600, 1700, 1800,\r\n";
  WriteFile(window_->Folder() / "Models" / "walk.txt", model);
  Start();
  WineWindow::Key("ctrl+m");
  // The dialog has a title of its own; it is gone when only the main window is left of the two.
  const std::string windowOrDialog = "^(Tarvik Controller v1\\.0|Load Models)$";
  // The system's first file dialog of a run looks at every drive before it shows, which under a
  // Wine server just started takes seconds.
  const std::optional<std::string> dialog = WineWindow::WaitForOnlyWindow("^Load Models$", 30s);
  ASSERT_TRUE(dialog) << "no dialog";
  // The dialog starts in "Models" with its name field focused.
  ASSERT_TRUE(WineWindow::WaitForFocus(*dialog, 30s));
  WineWindow::Type("walk.txt");
  WineWindow::Key("Return");
  ASSERT_TRUE(window_->WaitForBoxGone(windowOrDialog, 10s));
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "TMP"), model);
}

TEST_F(WindowUnderWine, DoubleClicksConnectReplayAndDisconnect) {
  WriteFile(window_->Folder() / "TMP", "1000, 1100, 1200, 1300, 1400, 1500,\r\n");
  Start();
  window_->DoubleClick(kSquare);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 3s), FrameOf(kStartPose));
  window_->Click(kStepMode);
  window_->DoubleClick(kFirstLine);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({1000, 1100, 1200, 1300, 1400, 1500}));
  // The green square now lies on top; its double-click disconnects, and "<" sends nothing.
  window_->DoubleClick(kSquare);
  window_->Click({kKneeThumb.x - 100, kKneeThumb.y});
  window_->Click(kSendSliders);
  std::this_thread::sleep_for(2 * kTick);
  EXPECT_EQ(window_->Take(), "");
  RemoveConfig();
  WineWindow::Key("alt+F4");
  EXPECT_EQ(window_->WaitForExit(10s), 0);
  EXPECT_EQ(ReadFile(window_->Folder() / "config.dt").size(), 121U);
}

TEST_F(WindowUnderWine, TheFirstClickOnALineAfterTypingSelectsIt) {
  WriteFile(window_->Folder() / "TMP",
            "1000, 1100, 1200, 1300, 1400, 1500,\r\n1700, 1700, 1700, 1700, 1700, 1700,\r\n"
            "2000, 2000, 2000, 2000, 2000, 2000,\r\n");
  Start();
  Connect();
  window_->Click(kStepMode);
  window_->Click({kFirstLine.x, kFirstLine.y + 2 * kListLine});
  // Typed into a value field: the same number again, so nothing else changes.
  window_->Click(kValue1);
  WineWindow::Key("End BackSpace 0");
  window_->DoubleClick(kFirstLine);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({1000, 1100, 1200, 1300, 1400, 1500}));
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, ThePortFieldOffersTheSystemsPorts) {
  // COM3, the test's line, entered where a driver enters its port; the prefix has COM1 of its own.
  int status = -1;
  RunCommand(
      "\"$TARVIK_WINE\" reg add 'HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM' /v "
      "'\\Device\\TarvikTest3' /d COM3 /f >/dev/null 2>&1",
      &status);
  ASSERT_EQ(status, 0);
  Start();
  window_->Click(kPortField);
  WineWindow::Key("End BackSpace BackSpace BackSpace BackSpace");
  const std::size_t before = WineWindow::VisibleWindows();
  WineWindow::Type("CO");
  // The offered ports drop below the field, COM1 first; the second is taken.
  ASSERT_TRUE(WineWindow::WaitForMoreWindows(before, 10s)) << "nothing offered";
  WineWindow::Key("Down Down Return");
  Connect();
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, AfterConnectFromThePortFieldTabMovesTheFocusOn) {
  Start();
  window_->Click(kPortField);
  // The port field, greyed by the connect, passes the focus on to the first button ("ReWrite");
  // Tab then reaches "Record", which Space presses.
  Connect();
  WineWindow::Key("Tab space");
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "TMP"), "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
}

// Each menu opens by its access key, the first item chosen by Return: Alt+P's is "Conect",
// Alt+H's "About"; Alt+C's menu drops.
TEST_F(WindowUnderWine, AltAndTheAccessKeyOpensEachMenu) {
  Start();
  WineWindow::Key("alt+p");
  WineWindow::Key("Return");
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 3s), FrameOf(kStartPose));
  WineWindow::Key("alt+h");
  WineWindow::Key("Return");
  ASSERT_TRUE(WineWindow::WaitForWindow("^Tarvik Controller v1.0$", 10s)) << "no About box";
  WineWindow::Key("Return");
  ASSERT_TRUE(window_->WaitForBoxGone("^Tarvik Controller v1.0$", 10s));
  const std::size_t before = WineWindow::VisibleWindows();
  WineWindow::Key("alt+c");
  EXPECT_TRUE(WineWindow::WaitForMoreWindows(before, 5s)) << "the Copy menu did not drop";
  WineWindow::Key("Escape Escape");
  ExitWithCtrlX();
}

// Alt+Down moves the line and leaves the menu bar alone: the next Down moves the selection in
// the list, it opens no menu.
TEST_F(WindowUnderWine, AfterAltDownTheNextDownOpensNoMenu) {
  WriteFile(window_->Folder() / "TMP",
            "1000, 1000, 1000, 1000, 1000, 1000,\r\n"
            "1100, 1100, 1100, 1100, 1100, 1100,\r\n"
            "1200, 1200, 1200, 1200, 1200, 1200,\r\n");
  Start();
  window_->Click(kFirstLine);
  WineWindow::Key("alt+Down");
  const std::size_t before = WineWindow::VisibleWindows();
  WineWindow::Key("Down");
  EXPECT_FALSE(WineWindow::WaitForMoreWindows(before, 1500ms)) << "a menu opened";
  WineWindow::Key("Escape Escape");
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "TMP"),
            "1100, 1100, 1100, 1100, 1100, 1100,\r\n"
            "1000, 1000, 1000, 1000, 1000, 1000,\r\n"
            "1200, 1200, 1200, 1200, 1200, 1200,\r\n");
}

// The prefix's screen at another dpi for the length of a test: Wine reads it as each program
// starts.
class ScreenDpi {
 public:
  explicit ScreenDpi(int dpi) { ok_ = Set(dpi); }
  ~ScreenDpi() { Set(96); }
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;
  ScreenDpi(ScreenDpi&&) = delete;
  ScreenDpi& operator=(ScreenDpi&&) = delete;
  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  static bool Set(int dpi) {
    int status = -1;
    RunCommand(
        "\"$TARVIK_WINE\" reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD "
        "/d " +
            std::to_string(dpi) + " /f >/dev/null 2>&1",
        &status);
    return status == 0;
  }
  bool ok_ = false;
};

TEST_F(WindowUnderWine, At144DpiTheLayoutIsScaledByHalfAgain) {
  const ScreenDpi screen(144);
  ASSERT_TRUE(screen.Ok());
  WriteFile(window_->Folder() / "TMP", "1000, 1100, 1200, 1300, 1400, 1500,\r\n");
  ASSERT_TRUE(window_->Start({}, 144)) << "no window appeared";
  EXPECT_EQ(window_->ClientWidth(), 624);
  // Every control where the 96-dpi layout has it, times one and a half: the square connects,
  // "1" makes step mode, and a double-click on the line sends its pose.
  window_->DoubleClick(kSquare);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 3s), FrameOf(kStartPose));
  window_->Click(kStepMode);
  window_->DoubleClick(kFirstLine);
  EXPECT_EQ(window_->TakeAtLeast(kFrameSize, 2s), FrameOf({1000, 1100, 1200, 1300, 1400, 1500}));
  ExitWithCtrlX();
}

// The caption of joint 1, drawn at each dpi: its text grows with the layout.
TEST_F(WindowUnderWine, TheCaptionsTextGrowsWithTheScreensDpi) {
  std::vector<std::pair<int, int>> widths;
  for (const int dpi : {96, 120, 144}) {
    const ScreenDpi screen(dpi);
    ASSERT_TRUE(screen.Ok());
    window_.emplace();
    ASSERT_TRUE(window_->Start({}, dpi)) << "no window appeared at " << dpi << " dpi";
    // Left of the slider, on the caption's line.
    widths.emplace_back(dpi, window_->InkWidth({3, 5}, {58, 22}));
    ExitWithCtrlX();
  }
  for (const auto& [dpi, width] : widths) {
    std::cout << "caption of joint 1 at " << dpi << " dpi: " << width << " px\n";
  }
  ASSERT_GT(widths[0].second, 0);
  EXPECT_GE(widths[1].second * 100, widths[0].second * 118);
  EXPECT_GE(widths[2].second * 100, widths[0].second * 135);
}

TEST_F(WindowUnderWine, F1ShowsTheAboutBoxTitledWithTheCaption) {
  Start({"-k"});
  WineWindow::Key("F1");
  ASSERT_TRUE(WineWindow::WaitForWindow("^Tarvik Controller v1.0 Administrator$", 10s));
  WineWindow::Key("Return");
  ASSERT_TRUE(window_->WaitForBoxGone("^Tarvik Controller v1.0 Administrator$", 10s));
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, AnErrorShowsInABoxAndTheFocusComesBackAfterIt) {
  WriteFile(window_->Folder() / "TMP", "1000, 1100, 1200, 1300, 1400, 1500,\r\n");
  Start();
  window_->Click(kValue1);
  // Copy One with no line selected: the list's bounds error.
  WineWindow::Key("ctrl+o");
  ASSERT_TRUE(WineWindow::WaitForWindow("^Tarvik Controller v1.0$", 10s)) << "no error box";
  WineWindow::Key("Return");
  ASSERT_TRUE(window_->WaitForBoxGone("^Tarvik Controller v1.0$", 10s));
  // The value field has the keys again.
  WineWindow::Key("End BackSpace BackSpace BackSpace 9 0 0");
  Connect({1900, 1600, 1600, 1600, 1600, 1600});
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, CtrlBOpensTheRobotWindowWhichComesBackWhereItWasLeft) {
  Start();
  WineWindow::Key("ctrl+b");
  const std::optional<std::string> robot = WineWindow::WaitForOnlyWindow("^Robot$", 10s);
  ASSERT_TRUE(robot) << "no window named Robot";
  const ScreenRect opened = WineWindow::PlaceOf(*robot);
  // Dragged by its caption, 40 pixels left and 30 down.
  const Point caption{opened.x + opened.width / 2, opened.y + 8};
  WineWindow::DragOnScreen(caption, {caption.x - 40, caption.y + 30});
  const ScreenRect moved = WineWindow::PlaceOf(*robot);
  EXPECT_EQ(moved, (ScreenRect{opened.x - 40, opened.y + 30, opened.width, opened.height}));
  // The menu's keys work in the Robot window, which has them now.
  ExitWithCtrlX();
  EXPECT_NE(ReadFile(window_->Folder() / "config.txt").find("robotview.open=1"), std::string::npos);

  // The next start shows it again, where it was, without being asked.
  Start();
  const std::optional<std::string> again = WineWindow::WaitForOnlyWindow("^Robot$", 10s);
  ASSERT_TRUE(again) << "the Robot window did not come back";
  EXPECT_EQ(WineWindow::PlaceOf(*again), moved);
  ExitWithCtrlX();
}

TEST_F(WindowUnderWine, RobotSetupRedrawsTheRobotWindowAtOnce) {
  Start();
  WineWindow::Key("ctrl+b");
  const std::optional<std::string> robot = WineWindow::WaitForOnlyWindow("^Robot$", 10s);
  ASSERT_TRUE(robot) << "no window named Robot";
  // Back to the main window, so that the Robot window's caption is drawn as it will be after.
  window_->Click({275, 240});
  std::this_thread::sleep_for(300ms);
  const std::string before = WineWindow::PictureOf(*robot);
  // The Port menu's last item, Robot Setup..., by the keyboard.
  WineWindow::Key("F10 Right Down Up Return");
  ASSERT_TRUE(WineWindow::WaitForOnlyWindow("^Robot Setup$", 10s)) << "no Robot Setup dialog";
  // The hip width, the field the dialog opens in, typed over; Return is OK.
  WineWindow::Key("End BackSpace BackSpace BackSpace 1 2 0 Return");
  ASSERT_TRUE(window_->WaitForBoxGone("^Robot Setup$", 10s));
  std::this_thread::sleep_for(300ms);
  EXPECT_NE(WineWindow::PictureOf(*robot), before) << "the Robot window was not drawn again";
  ExitWithCtrlX();
  EXPECT_NE(ReadFile(window_->Folder() / "config.txt").find("robot.hip_width=120"),
            std::string::npos);
}

TEST_F(WindowUnderWine, CtrlXInAValueFieldStoresEverythingAndEnds) {
  Start();
  window_->Click(kValue1);
  RemoveConfig();
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "config.dt").size(), 121U);
  EXPECT_TRUE(std::filesystem::exists(window_->Folder() / "TMP"));
}

TEST_F(WindowUnderWine, TheCloseBoxStoresEverythingAndEnds) {
  Start();
  RemoveConfig();
  window_->ClickCloseBox();
  EXPECT_EQ(window_->WaitForExit(10s), 0);
  EXPECT_EQ(ReadFile(window_->Folder() / "config.dt").size(), 121U);
}

TEST_F(WindowUnderWine, APortThatVanishesTurnsTheSquareRedAndConnectsAgainWhenBack) {
  Start();
  Connect();
  window_->HangUp();
  window_->Click(kStepMode);
  for (int i = 0; i < 5; ++i) {
    // A new pose each time, so each is written to the line that is gone.
    window_->Click({kKneeThumb.x - 100, kKneeThumb.y});
    window_->Click(kSendSliders);
  }
  // The red square is on top again: its double-click connects to the line plugged in anew, and
  // the next pose goes out on it.
  window_->PlugIn();
  window_->DoubleClick(kSquare);
  window_->Click({kKneeThumb.x + 100, kKneeThumb.y});
  window_->Click(kSendSliders);
  const std::string frame = window_->TakeAtLeast(kFrameSize, 3s);
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kFrameSize)) << frame;
  RemoveConfig();
  ExitWithCtrlX();
  EXPECT_EQ(ReadFile(window_->Folder() / "config.dt").size(), 121U);
}

}  // namespace
}  // namespace tarvik::win32::testing
