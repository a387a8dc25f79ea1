#pragma once
// The picture of a motion: six curves of position over time, with their axes, legend and marks,
// in pixels of a plot of a given size. No toolkit: each front end (the Qt window, the Win32
// window, tarvik-cli's SVG) draws this description with its own primitives.
//
// A curve has at most two points per pixel column, the lowest and the highest position of the
// poses that fall into it, in the order they came, so a million poses draw as fast as a thousand
// and a single stray value still shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/joints.h"
#include "motion/easing.h"
#include "motion/motion_timeline.h"

namespace tarvik {

struct PlotPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

// A pose's dot: where it is drawn, and the line (from 0) whose pose it is.
struct PlotDot : PlotPoint {
  std::size_t line = 0;
};

// A text at a point: its middle, on its baseline.
struct PlotLabel {
  PlotPoint at;
  std::string text;
};

struct PlotArea {
  int left = 0;
  int top = 0;
  int right = 0;   // inclusive
  int bottom = 0;  // inclusive
  friend bool operator==(const PlotArea&, const PlotArea&) = default;
};

struct PlotTick {
  int at = 0;  // x of a time tick, y of a position tick
  std::string text;
  friend bool operator==(const PlotTick&, const PlotTick&) = default;
};

// A text the plot shows beside a mark.
struct PlotNote {
  int x = 0;
  std::string text;
  friend bool operator==(const PlotNote&, const PlotNote&) = default;
};

struct PlotColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct PlotCurve {
  std::string name;  // the joint's stored name, single-byte ANSI as the record holds it
  PlotColour colour;
  // Polylines; an unreadable line ends one and the next readable line starts another.
  std::vector<std::vector<PlotPoint>> runs;
  // One per readable pose, in the list's order, while the poses lie far enough apart to tell
  // them apart. Every front end draws them at these pixels and finds them there again.
  std::vector<PlotDot> dots;
};

// What a plot is drawn for.
struct PlotFrame {
  int width = 480;
  int height = 300;
  // The position axis runs over the list's positions, a little beyond its lowest and highest, in
  // round tens and within the lower and the upper limit; with `fullRange`, from the lower to the
  // upper limit. A position beyond the limits is drawn at the edge.
  int lower = 400;
  int upper = 2800;
  bool fullRange = false;
  // How a play eases each move: the curve between two poses is drawn as the move goes.
  Easing easing = Easing::kLinear;
  // Joints whose curves are not drawn (their legend entries stay), and the joint drawn on top.
  std::array<bool, kJointCount> hidden{};
  std::optional<std::size_t> topJoint;
  // The part of the motion the time axis shows: from `fromMs`, `spanMs` long (nothing: to the
  // motion's end), the curves cut at both edges; a zoom in time, or held while a pose is dragged
  // so the pose stays under the pointer.
  std::int64_t fromMs = 0;
  std::optional<std::int64_t> spanMs;
  // Held while a pose is dragged: the positions the axis runs over.
  std::optional<std::pair<long long, long long>> heldAxis;
  std::array<std::string, kJointCount> names{};
  friend bool operator==(const PlotFrame&, const PlotFrame&) = default;
};

// The smallest plot the description lays out; a smaller frame is taken as this.
inline constexpr int kMinPlotWidth = 200;
inline constexpr int kMinPlotHeight = 160;
// The legend above the curves: as many entries in a row as fit, each a swatch and a name of up
// to ten characters, so a narrow plot has two or three rows.
inline constexpr int kLegendEntryWidth = 72;
inline constexpr int kLegendRowHeight = 14;
// The position texts' band on the left, the time texts' below.
inline constexpr int kPlotLeftBand = 40;
inline constexpr int kPlotBottomBand = 20;
inline constexpr int kPlotMargin = 8;

inline constexpr std::size_t kMostSpeedNotes = 100;

struct MotionPlot {
  int width = 0;
  int height = 0;
  PlotArea area;
  std::int64_t totalMs = 0;
  // The part of the motion the time axis shows: from fromMs, spanMs long.
  std::int64_t fromMs = 0;
  std::int64_t spanMs = 0;
  std::vector<PlotTick> timeTicks;      // "0", "0.5", ... seconds; the last one the total
  std::vector<PlotTick> positionTicks;  // the limits and round positions between them
  std::array<PlotCurve, kJointCount> curves;
  // Where the legend's entries start, on their row's middle line: one swatch and name each.
  std::array<PlotPoint, kJointCount> legend{};
  // The joints hidden, and the order the curves are drawn in, the one on top last.
  std::array<bool, kJointCount> hidden{};
  std::array<std::size_t, kJointCount> drawOrder{0, 1, 2, 3, 4, 5};
  // Each line's time in ms (the move into its pose) above its highest dot, while the dots are
  // drawn and the next time's text would not touch the one before.
  std::vector<PlotLabel> lineTimes;
  // x of every unreadable line, one per column.
  std::vector<int> gaps;
  // x of every pose that tips over as the robot's body is built, one per column (MarkTipping in
  // motion/robot_scene.h); empty until marked.
  std::vector<int> tipping;
  // x of every move that asks a joint to go faster than its top speed, one per column, and the
  // first kMostSpeedNotes of those moves named, "line 3: joint 2 (R knee) needs 1000 ms at its
  // top speed, has 200 ms" (MarkTooFast in motion/top_speed.h); `tooFastCount` counts them all.
  std::vector<int> tooFast;
  std::vector<PlotNote> speedNotes;
  std::size_t tooFastCount = 0;
  // x of the selected line's pose, and of the moment a play has reached.
  std::optional<int> selectedX;
  std::optional<int> playX;
  // Shown in the middle when there is nothing to draw.
  std::string note;

  // The positions at the bottom and the top of the plot.
  long long lowPosition = 0;
  long long highPosition = 1;

  // x of a moment of the motion, clamped into the plot.
  [[nodiscard]] int TimeX(std::int64_t ms) const;
  // y of a position, held between the bottom and the top.
  [[nodiscard]] int PositionY(long long position) const;
  // Sets selectedX and playX; cheap, so a selection or a play's progress never recomputes the
  // curves.
  void Mark(const MotionTimeline& timeline, std::optional<std::size_t> selected,
            std::optional<std::int64_t> playMs);
  // The joint whose legend entry (swatch and name) holds (x, y), if any.
  [[nodiscard]] std::optional<std::size_t> LegendAt(int x, int y) const;
  // The line a click at `x` reaches: the one whose pose is nearest in time. None when the list is
  // empty or `x` is outside the plot's columns.
  [[nodiscard]] std::optional<std::size_t> LineAt(const MotionTimeline& timeline, int x) const;
};

MotionPlot DescribeMotion(const MotionTimeline& timeline, const PlotFrame& frame);

// "1.5": `ms` in seconds, with as many decimals as it needs, at most three.
std::string SecondsText(std::int64_t ms);

}  // namespace tarvik
