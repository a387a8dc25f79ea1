#pragma once
// What the "Motion" window shows of the panel: the plot of the pose list (motion/motion_plot.h)
// with the selected line and a play's progress, kept between redraws. Both windows draw it; the
// curves are laid out again only when the list, the limits, the names or the size change, so a
// selection or a play's step costs a mark, not a pass over a million lines.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "motion/motion_plot.h"
#include "motion/robot_body.h"
#include "panel/window_place.h"
#include "store/side_settings.h"

namespace tarvik {

class TForm1;

// The Motion window's place in "config.txt", in both windows its drawing area's corner on the
// screen and that area's size, whatever frame the system draws around it: nothing until it has
// been shown once, or when the keys do not hold a place of a usable size.
std::optional<WindowPlace> ReadMotionPlace(const SideSettings& side);
void WriteMotionPlace(const std::optional<WindowPlace>& place, SideSettings& side);

inline constexpr int kMotionWindowWidth = 560;
inline constexpr int kMotionWindowHeight = 320;

// Its keys in "config.txt".
inline constexpr SideWindowKeys kMotionWindowKeys{
    NumberKey{"motion.left"}, NumberKey{"motion.top"}, NumberKey{"motion.width"},
    NumberKey{"motion.height"}, FlagKey{"motion.open"}};

// The screens as a window sees them when it opens the Motion window.
using MotionScreens = SideScreens;

// Where the Motion window's drawing area opens (SideWindowPlace), at its usual size.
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
