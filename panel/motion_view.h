#pragma once
// What the "Motion" window shows of the panel: the plot of the pose list (motion/motion_plot.h)
// with the selected line and a play's progress, kept between redraws. Both windows draw it; the
// curves are laid out again only when the list, the limits, the names or the size change, so a
// selection or a play's step costs a mark, not a pass over a million lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motion/motion_plot.h"
#include "motion/robot_body.h"
#include "panel/window_place.h"
#include "store/side_settings.h"

namespace tarvik {

class TForm1;

// Lines first..last of the list (from 0), first <= last.
struct LineRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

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

// A pose under the pointer: the line (from 0) and the joint (from 0) whose dot it is.
struct PoseGrab {
  std::size_t line = 0;
  std::size_t joint = 0;
  friend bool operator==(const PoseGrab&, const PoseGrab&) = default;
};

// What a drag shows beside the pose it moves ("line 3: 740 ms", "R knee 1834", single-byte ANSI
// as the joints' names are), and the pose's pixel.
struct DragTip {
  std::string text;
  PlotPoint at;
};

// How near the pointer must come to a pose's pixel to take it, in pixels.
inline constexpr int kGrabRadius = 6;
// A drag moves its pose once the pointer has gone this far, along the way it went first.
inline constexpr int kDragThreshold = 3;
// Time is dragged in steps of this many milliseconds.
inline constexpr int kDragTimeStepMs = 10;

class MotionView {
 public:
  explicit MotionView(TForm1& form) : form_(form) {}

  // The plot for a drawing area of `width` x `height` pixels, as the panel stands now.
  const MotionPlot& Plot(int width, int height);
  // Whether Plot would give something else than it gave last: the front end repaints only then.
  [[nodiscard]] bool Stale(int width, int height) const;
  // The plot as Plot last gave it.
  [[nodiscard]] const MotionPlot& Last() const { return plot_; }
  // The line a click at `x` of the last plot reaches.
  [[nodiscard]] std::optional<int> LineAt(int x) const;

  // The pose whose pixel in the last plot is nearest to (x, y), within kGrabRadius; of two as
  // near, the one drawn on top.
  [[nodiscard]] std::optional<PoseGrab> PoseAt(int x, int y) const;

  // The left button pressed at (x, y), with Shift held or not.
  //  - On a pose: its line is selected and the pose taken for a drag. DragTo moves it with the
  //    pointer: sideways its line's time (the move into it, snapped to 10 ms, so later poses shift
  //    with it), up or down that joint's position (whole positions within the slider's range),
  //    whichever way the pointer went first; in auto mode the sliders follow, and so the robot.
  //    Release makes the change to the list, one Undo step; the plot shows it meanwhile.
  //  - On a pose with Shift: the range from the selected line to the pose's line is chosen.
  //  - On the time axis below the plot: dragged across it, the lines between are the range;
  //    let go where it was pressed, the time cursor goes there.
  //  - On a legend entry: that joint's curve hidden, or shown again and drawn on top.
  //  - Elsewhere: the line nearest in time is selected.
  // Every press without Shift lets go of the range first.
  void Press(int x, int y, bool shift);
  void DragTo(int x, int y);
  void Release();
  // Ends a drag with no change to the list (the pointer lost, the list changed under it).
  void CancelDrag();
  [[nodiscard]] bool Dragging() const { return drag_.has_value() || axisDrag_.has_value(); }

  // The time cursor: the sliders (and so, in auto mode, the robot) take the pose a play reaches
  // at that moment. StepCursor moves it to the next (+1) or the previous (-1) pose's moment and
  // selects that line.
  void SetCursor(std::int64_t ms);
  void StepCursor(int direction);
  [[nodiscard]] std::optional<std::int64_t> CursorMs() const { return cursorMs_; }
  // Where the last plot shows the cursor and the range: x of the cursor, and the first and the
  // last column of the range's poses.
  [[nodiscard]] std::optional<int> CursorX() const;
  [[nodiscard]] std::optional<std::pair<int, int>> RangeColumns() const;
  // Zooms in time by `steps` (in for more than 0, out for less), each by a quarter, holding the
  // moment at column `x` where it is; zoomed out to the whole motion, the zoom ends.
  void Zoom(int steps, int x);
  [[nodiscard]] bool Zoomed() const { return zoom_.has_value(); }
  // Whether (x, y) is on the time axis, the band of time texts below the plot; and on the
  // position axis, the band of position texts left of it, whose click turns the axis from the
  // list's positions to the full range of the limits and back.
  [[nodiscard]] bool OnTimeAxis(int x, int y) const;
  [[nodiscard]] bool OnPositionAxis(int x, int y) const;
  [[nodiscard]] bool FullRange() const { return fullRange_; }
  // The line as the drag would leave it.
  [[nodiscard]] std::optional<std::string> DraggedLine() const;
  [[nodiscard]] std::optional<DragTip> Tip() const;
  // What the pointer's pose is, "line 3: 740 ms", for a tooltip while nothing is dragged.
  [[nodiscard]] std::optional<std::string> HoverText(int x, int y) const;

 private:
  struct Drag {
    enum class Axis { kUndecided, kTime, kPosition };
    PoseGrab grab;
    PlotPoint from;
    std::string before;  // the line at the press
    std::string line;    // the line as the drag leaves it
    std::uint64_t linesVersion = 0;
    std::int64_t moveMs = 0;
    int position = 0;
    double msPerColumn = 0;
    double positionsPerRow = 0;
    Axis axis = Axis::kUndecided;
    std::pair<long long, long long> heldAxis{};  // the position axis at the press
    std::int64_t heldFromMs = 0;                 // and the time axis's, from and span
    std::int64_t heldSpanMs = 0;
    std::uint64_t version = 0;  // counts the changes of `line`
  };

  // The moment of column `x`, and the lines whose poses stand in columns a..b.
  [[nodiscard]] std::int64_t MsAt(int x) const;
  [[nodiscard]] std::optional<LineRange> LinesBetween(int a, int b) const;
  // The sliders to the pose at the cursor, and to `pose`.
  void ShowCursorPose();
  void ShowOnSliders(const std::array<int, kJointCount>& pose);
  // Brings the timeline to the list by the few lines that changed; false when it cannot.
  bool FollowChanges();
  // The timeline the plot shows: the list's, or the list's with the dragged line.
  [[nodiscard]] const MotionTimeline& Shown() const;
  // The drag's version that Shown holds, 0 when it holds the list's.
  [[nodiscard]] std::uint64_t DragShown() const;

  [[nodiscard]] PlotFrame FrameNow(int width, int height) const;
  [[nodiscard]] std::optional<std::size_t> Selected() const;
  [[nodiscard]] std::optional<std::int64_t> PlayMs() const;
  [[nodiscard]] int DefaultTimeMs() const;

  TForm1& form_;
  bool built_ = false;
  std::optional<Drag> drag_;
  MotionTimeline dragged_;
  std::uint64_t drawnDrag_ = 0;  // the drag's version the plot shows, 0 for none
  std::uint64_t dragChanges_ = 0;
  // A press on the time axis, until its button is let go: where it was pressed, and whether the
  // pointer has gone from there.
  struct AxisDrag {
    int fromX = 0;
    bool moved = false;
  };
  std::optional<AxisDrag> axisDrag_;
  std::optional<std::int64_t> cursorMs_;
  bool fullRange_ = false;
  // The part of the motion shown: from, span.
  std::optional<std::pair<std::int64_t, std::int64_t>> zoom_;
  std::array<bool, kJointCount> hidden_{};
  // The joint last taken or shown again, drawn over the others.
  std::optional<std::size_t> topJoint_;
  // What the plot was last marked with.
  std::optional<std::int64_t> drawnCursor_;
  std::optional<LineRange> drawnRange_;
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
