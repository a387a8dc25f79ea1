#pragma once
// The real tarvik.exe under Wine on an X display, seen from the build machine: a fresh program
// folder, COM3 of the Wine prefix mapped to a pseudo-terminal whose other end is read here, and
// the user's hands as X input events through xdotool. A Linux program, like robot_end.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::win32::testing {

struct Point {
  int x;
  int y;
};

// An X window's place on the screen, frame and all.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// What this machine must have; empty when it has it all, else why not.
std::string MissingForWineWindow();

class WineWindow {
 public:
  WineWindow();
  ~WineWindow();
  WineWindow(const WineWindow&) = delete;
  WineWindow& operator=(const WineWindow&) = delete;
  WineWindow(WineWindow&&) = delete;
  WineWindow& operator=(WineWindow&&) = delete;

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

  // Starts the program and waits until its window is on the screen and has the focus; `dpi` is
  // the screen's as the prefix sets it, by which the window scales its layout, and the points
  // given below are at 96 dpi.
  bool Start(const std::vector<std::string>& arguments = {}, int dpi = 96);
  // The width of the window's client area on the screen.
  [[nodiscard]] int ClientWidth() const { return clientWidth_; }
  // Waits for the program to end; its exit code, or nothing when it did not end in time.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  // A point of the window's client area, and the centre of a control's rectangle there.
  void Click(Point client) const;
  void DoubleClick(Point client) const;
  void Press(Point client) const;
  void MoveTo(Point client) const;
  void Release() const;
  // How wide the dark pixels (text) on the screen are between the client area's points `from`
  // and `to` (at 96 dpi, scaled as the window is): from the leftmost dark column to the
  // rightmost; 0 when there is none.
  [[nodiscard]] int InkWidth(Point from, Point to) const;
  // The close box at the right end of the small caption.
  void ClickCloseBox() const;
  // An xdotool key name, e.g. "ctrl+n".
  static void Key(const std::string& keys);
  static void Type(const std::string& text);

  // Everything that arrived on the line since the last Take.
  std::string Take();
  // Reads the line until `bytes` have come in since the last Take, or the time is up.
  std::string TakeAtLeast(std::size_t bytes, std::chrono::milliseconds limit);
  // Takes the line away, as an unplugged adapter does.
  void HangUp();
  // A new line as COM3, as an adapter plugged in again.
  void PlugIn();

  // The X clipboard's text, as another X program reads it; empty when none came in time.
  static std::string ClipboardText(std::chrono::milliseconds limit);

  // The name of a top-level window of the program that appeared after the main one, if any.
  static std::optional<std::string> WaitForWindow(const std::string& title,
                                                  std::chrono::milliseconds limit);
  // Waits until no window but the main one has a title matching `title` (a box or dialog has
  // gone) and the main window has the keyboard again; false when that did not come in time.
  [[nodiscard]] bool WaitForBoxGone(const std::string& title,
                                    std::chrono::milliseconds limit) const;
  // The first top-level window whose title matches `title`, once one shows; for a window no other
  // shares its title with.
  static std::optional<std::string> WaitForOnlyWindow(const std::string& title,
                                                      std::chrono::milliseconds limit);
  // Where an X window stands on the screen.
  static ScreenRect PlaceOf(const std::string& window);
  // A digest of what an X window shows, as ImageMagick's import captures it from the screen.
  static std::string PictureOf(const std::string& window);
  // A drag with the left button held, in screen pixels, in a few steps as a hand moves.
  // An X window's pixels as the screen shows them, 0xRRGGBB row by row (empty when they could
  // not be read); `place` is its PlaceOf.
  static std::vector<std::uint32_t> Pixels(const std::string& window, const ScreenRect& place);
  static void DragOnScreen(Point from, Point to);
  // Waits until the keyboard's focus is on the X window named `window`.
  static bool WaitForFocus(const std::string& window, std::chrono::milliseconds limit);
  // How many windows the display shows; waits until more than `before` show.
  static std::size_t VisibleWindows();
  static bool WaitForMoreWindows(std::size_t before, std::chrono::milliseconds limit);

 private:
  [[nodiscard]] Point Screen(Point client) const;
  [[nodiscard]] int Scaled(int pixels) const;

  std::filesystem::path folder_;
  std::filesystem::path comLink_;
  int master_ = -1;
  int terminal_ = -1;
  pid_t program_ = -1;
  std::string window_;
  Point origin_{};
  int dpi_ = 96;
  int clientWidth_ = 0;
  // The top right corner of the whole frame, on the screen.
  Point frameCorner_{};
};

// Runs a command of the build machine and gives its output; the exit status in `status`.
std::string RunCommand(const std::string& command, int* status = nullptr);

}  // namespace tarvik::win32::testing
