#pragma once
// Where a window beside the main one stands, and whether it was open: the Motion and the Robot
// windows each keep both in "config.txt" (rows of motion/config_keys.h), so that the next run
// shows them again as the user left them.

#include <optional>
#include <vector>

#include "motion/config_keys.h"
#include "store/side_settings.h"

namespace tarvik {

// A window's place on the screen and its size, as the front end measures them.
struct WindowPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Where the window first stands, outer frame and all: to the right of the main window's frame
// `main`, else to its left, within the screen's work area `work`; narrowed to the wider of the two
// sides when neither holds `width`, and over the main window only when even the narrowest window
// does not fit beside it.
WindowPlace PlaceBeside(const WindowPlace& main, const WindowPlace& work, int width, int height,
                        int leastWidth);

// What a window's frame adds around its drawing area on each side.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The screens as a window sees them when it opens a window beside it.
struct SideScreens {
  WindowPlace main;                // the main window's outer frame
  WindowPlace mainWork;            // the work area of the screen the main window is on
  std::vector<WindowPlace> works;  // every screen's work area
  FrameMargins frame;              // the window's own, as far as the window can tell
};

// A window's drawing area as it first opens, and the least it may be.
struct SideWindowSize {
  int width = 0;
  int height = 0;
  int leastWidth = 0;
  int leastHeight = 0;
};

// Whether some work area shows a good part of `place` (half the least size each way): a place
// kept on a screen since unplugged, or on one that became smaller, is not taken.
[[nodiscard]] bool ShownOnSomeScreen(const WindowPlace& place,
                                     const std::vector<WindowPlace>& works,
                                     const SideWindowSize& size);

// Where the window's drawing area opens: where it was kept when a screen shows it, else with its
// frame beside the main window (PlaceBeside), at its usual size.
// A stored place on the screen whose work area is `work`: no larger than it, and moved onto it,
// so a size written by hand or kept from a larger screen never makes a window the screen cannot
// show, nor a drawing of billions of pixels.
[[nodiscard]] WindowPlace ClampToScreen(const WindowPlace& place, const WindowPlace& work);

[[nodiscard]] WindowPlace SideWindowPlace(const std::optional<WindowPlace>& kept,
                                          const SideScreens& screens, const SideWindowSize& size);

// One window's keys: its drawing area's corner on the screen and that area's size, whatever frame
// the system draws around it, and whether it was open.
struct SideWindowKeys {
  NumberKey left;
  NumberKey top;
  NumberKey width;
  NumberKey height;
  FlagKey open;
};

// Nothing until the window has been shown once, or when the keys do not hold a whole place of a
// size their rows allow.
std::optional<WindowPlace> ReadWindowPlace(const SideSettings& side, const SideWindowKeys& keys);
// Nothing known: nothing written, and the keys another run left stay as they were.
void WriteWindowPlace(const std::optional<WindowPlace>& place, const SideWindowKeys& keys,
                      SideSettings& side);

// Whether the window was open when the last run ended.
bool ReadWindowOpen(const SideSettings& side, const SideWindowKeys& keys);
void WriteWindowOpen(bool open, const SideWindowKeys& keys, SideSettings& side);

}  // namespace tarvik
