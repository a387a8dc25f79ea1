#pragma once
// What the "Motion" window shows of the panel: the plot of the pose list (motion/motion_plot.h)
// with the selected line and a play's progress, kept between redraws. Both windows draw it; the
// curves are laid out again only when the list, the limits, the names or the size change, so a
// selection or a play's step costs a mark, not a pass over a million lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "motion/motion_plot.h"
#include "motion/robot_body.h"
#include "store/side_settings.h"

namespace tarvik {

class TForm1;

// A window's place on the screen and its size, as the front end measures them.
struct WindowPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The Motion window's place in "config.txt", in both windows its drawing area's corner on the
// screen and that area's size, whatever frame the system draws around it: nothing until it has
// been shown once, or when the keys do not hold a place of a usable size.
std::optional<WindowPlace> ReadMotionPlace(const SideSettings& side);
void WriteMotionPlace(const std::optional<WindowPlace>& place, SideSettings& side);

inline constexpr int kMotionWindowWidth = 560;
inline constexpr int kMotionWindowHeight = 320;

// Where the Motion window first stands, outer frame and all: to the right of the main window's
// frame `main`, else to its left, within the screen's work area `work`; narrowed to the wider of
// the two sides when neither holds `width`, and over the main window only when even the
// narrowest plot does not fit beside it.
WindowPlace PlaceBeside(const WindowPlace& main, const WindowPlace& work, int width, int height,
                        int leastWidth);

// What a window's frame adds around its drawing area on each side.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The screens as a window sees them when it opens the Motion window.
struct MotionScreens {
  WindowPlace main;                // the main window's outer frame
  WindowPlace mainWork;            // the work area of the screen the main window is on
  std::vector<WindowPlace> works;  // every screen's work area
  FrameMargins frame;              // the Motion window's, as far as the window can tell
};

// Whether some work area shows a good part of `place` (half the smallest plot each way): a place
// kept on a screen since unplugged, or on one that became smaller, is not taken.
[[nodiscard]] bool ShownOnSomeScreen(const WindowPlace& place,
                                     const std::vector<WindowPlace>& works);

// Where the Motion window's drawing area opens: where it was kept when a screen shows it, else
// with its frame beside the main window (PlaceBeside), at its usual size.
[[nodiscard]] WindowPlace MotionWindowPlace(const std::optional<WindowPlace>& kept,
                                            const MotionScreens& screens);

class MotionView {
 public:
  explicit MotionView(const TForm1& form) : form_(form) {}

  // The plot for a drawing area of `width` x `height` pixels, as the panel stands now.
  const MotionPlot& Plot(int width, int height);
  // Whether Plot would give something else than it gave last: the front end repaints only then.
  [[nodiscard]] bool Stale(int width, int height) const;
  // The plot as Plot last gave it.
  [[nodiscard]] const MotionPlot& Last() const { return plot_; }
  // The line a click at `x` of the last plot reaches.
  [[nodiscard]] std::optional<int> LineAt(int x) const;

 private:
  [[nodiscard]] PlotFrame FrameNow(int width, int height) const;
  [[nodiscard]] std::optional<std::size_t> Selected() const;
  [[nodiscard]] std::optional<std::int64_t> PlayMs() const;
  [[nodiscard]] int DefaultTimeMs() const;

  const TForm1& form_;
  bool built_ = false;
  std::uint64_t linesVersion_ = 0;
  int defaultTimeMs_ = 0;
  PlotFrame frame_;
  RobotBody body_;  // the poses that tip over are marked as this body stands
  MotionTimeline timeline_;
  MotionPlot plot_;
  std::optional<std::size_t> selected_;
  std::optional<std::int64_t> playMs_;
};

}  // namespace tarvik
