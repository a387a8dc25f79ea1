#include "motion/motion_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/decimal.h"

namespace tarvik {
namespace {

// Ticks at least this far apart, in pixels.
constexpr int kTimeTickSpacing = 60;
constexpr int kPositionTickSpacing = 24;
// Dots while every pose has this many columns of its own, on average.
constexpr int kDotSpacing = 4;
// A line's time over its dots while the one before stands this far away, in pixels: room for
// "12345" in the plot's small face.
constexpr int kLineTimeSpacing = 36;
// The highest a line time's baseline stands: its text clear of the marks along the top edge.
constexpr int kTimeTextTop = 20;

// One colour per joint, told apart by most readers with a colour vision deficiency too.
constexpr std::array<PlotColour, kJointCount> kColours = {{
    {31, 119, 180},
    {255, 127, 14},
    {44, 160, 44},
    {214, 39, 40},
    {148, 103, 189},
    {140, 86, 75},
}};

// The smallest of 1, 2, 5 times a power of ten that is at least `least`.
std::int64_t RoundStep(double least) {
  std::int64_t power = 1;
  for (;;) {
    for (const std::int64_t factor : {1, 2, 5}) {
      if (static_cast<double>(factor * power) >= least) {
        return factor * power;
      }
    }
    power *= 10;
  }
}

// The share of the way at share `x` of a move's time, as a curve is drawn (a play's frames take
// the same curve in integers, motion/easing.h).
double EasedAt(Easing easing, double x) {
  return easing == Easing::kEaseInOut ? x * x * (3 - 2 * x) : x;
}

// Positions to rows, the lower limit at the bottom.
class PositionScale {
 public:
  PositionScale(const PlotArea& area, int lower, int upper)
      : area_(area), low_(std::min(lower, upper)), high_(std::max(lower, upper)) {
    if (high_ == low_) {
      ++high_;
    }
  }

  // In integers, rounded to the nearest row: a million poses make six million of these.
  [[nodiscard]] int Y(long long position) const {
    const long long clamped = std::clamp<long long>(position, low_, high_);
    const long long range = high_ - low_;
    const long long rows = area_.bottom - area_.top;
    return area_.bottom - static_cast<int>(((clamped - low_) * rows + range / 2) / range);
  }
  [[nodiscard]] long long Low() const { return low_; }
  [[nodiscard]] long long High() const { return high_; }

 private:
  PlotArea area_;
  long long low_;
  long long high_;
};

// The poses of one run that fall into one column: the lowest and the highest of them, in the
// order they came.
struct Column {
  int x = 0;
  int low = 0;
  int high = 0;
  bool lowFirst = true;
};

class CurveBuilder {
 public:
  explicit CurveBuilder(PlotCurve& curve) : curve_(curve) {}

  void Add(int x, int y) {
    if (open_ && column_.x == x) {
      if (y < column_.low) {
        column_.low = y;
        column_.lowFirst = false;  // the new low came after the high
      } else if (y > column_.high) {
        column_.high = y;
        column_.lowFirst = true;
      }
      return;
    }
    Flush();
    if (!inRun_) {
      curve_.runs.emplace_back();
      inRun_ = true;
    }
    column_ = {x, y, y, true};
    open_ = true;
  }

  // An unreadable line: the next pose starts a new run.
  void Break() {
    Flush();
    inRun_ = false;
  }

  void Flush() {
    if (!open_) {
      return;
    }
    std::vector<PlotPoint>& run = curve_.runs.back();
    // Rows grow downwards: the column's "low" row is its highest position.
    const PlotPoint first{column_.x, column_.lowFirst ? column_.low : column_.high};
    const PlotPoint second{column_.x, column_.lowFirst ? column_.high : column_.low};
    run.push_back(first);
    if (second != first) {
      run.push_back(second);
    }
    open_ = false;
  }

 private:
  PlotCurve& curve_;
  Column column_;
  bool open_ = false;
  bool inRun_ = false;
};

void AddTimeTicks(MotionPlot& plot) {
  const int columns = plot.area.right - plot.area.left;
  const std::int64_t span = std::max<std::int64_t>(plot.spanMs, 1);
  const double msPerPixel = static_cast<double>(span) / std::max(columns, 1);
  const std::int64_t step = RoundStep(msPerPixel * kTimeTickSpacing);
  // The last tick is the end of what is shown: the motion's length, or the zoom's end.
  const std::int64_t endMs = std::min(plot.totalMs, plot.fromMs + plot.spanMs);
  const int endX = plot.TimeX(endMs);
  for (std::int64_t ms = (plot.fromMs + step - 1) / step * step; ms < endMs; ms += step) {
    const int x = plot.TimeX(ms);
    if (endX - x < kTimeTickSpacing * 2 / 3) {
      break;
    }
    plot.timeTicks.push_back({x, SecondsText(ms)});
  }
  plot.timeTicks.push_back({endX, SecondsText(endMs) + " s"});
}

void AddPositionTicks(MotionPlot& plot, const PositionScale& scale) {
  const int rows = plot.area.bottom - plot.area.top;
  const double perPixel = static_cast<double>(scale.High() - scale.Low()) / std::max(rows, 1);
  const auto step = static_cast<long long>(RoundStep(perPixel * kPositionTickSpacing));
  plot.positionTicks.push_back({scale.Y(scale.Low()), IntToStr(scale.Low())});
  const int highY = scale.Y(scale.High());
  for (long long position = (scale.Low() / step + 1) * step; position < scale.High();
       position += step) {
    const int y = scale.Y(position);
    if (plot.positionTicks.back().at - y >= kPositionTickSpacing * 2 / 3 &&
        y - highY >= kPositionTickSpacing * 2 / 3) {
      plot.positionTicks.push_back({y, IntToStr(position)});
    }
  }
  plot.positionTicks.push_back({highY, IntToStr(scale.High())});
}

// The positions the axis runs over: the limits, or the readable poses' lowest and highest with a
// tenth of their span (at least 20) either side, outward to round tens, within the limits.
std::pair<int, int> AxisRange(const MotionTimeline& timeline, const PlotFrame& frame) {
  if (frame.heldAxis) {
    return {static_cast<int>(frame.heldAxis->first), static_cast<int>(frame.heldAxis->second)};
  }
  const int lower = std::min(frame.lower, frame.upper);
  const int upper = std::max(frame.lower, frame.upper);
  if (frame.fullRange || timeline.size() == timeline.UnreadableCount()) {
    return {lower, upper};
  }
  int low = std::numeric_limits<int>::max();
  int high = std::numeric_limits<int>::min();
  for (const TimedPose& pose : timeline.Poses()) {
    if (pose.readable) {
      const auto [least, most] = std::minmax_element(pose.positions.begin(), pose.positions.end());
      low = std::min(low, *least);
      high = std::max(high, *most);
    }
  }
  const long long pad = std::max<long long>((static_cast<long long>(high) - low) / 10, 20);
  constexpr long long kRound = 10;
  const long long from = (static_cast<long long>(low) - pad) / kRound * kRound;
  const long long to = (static_cast<long long>(high) + pad + kRound - 1) / kRound * kRound;
  const int fitLow = static_cast<int>(std::clamp<long long>(from, lower, upper));
  const int fitHigh = static_cast<int>(std::clamp<long long>(to, lower, upper));
  // Every position beyond one limit: the axis is that limit's end of the range.
  if (fitHigh - fitLow < 2 * kRound) {
    return fitHigh >= upper ? std::pair(std::max(lower, upper - 100), upper)
                            : std::pair(lower, std::min(upper, lower + 100));
  }
  return {fitLow, fitHigh};
}

}  // namespace

int MotionPlot::PositionY(long long position) const {
  return PositionScale(area, static_cast<int>(lowPosition), static_cast<int>(highPosition))
      .Y(position);
}

int MotionPlot::TimeX(std::int64_t ms) const {
  // In integers, rounded to the nearest column; no overflow: at most 33554432 lines of 600 s
  // each, times some thousands of columns.
  const std::int64_t span = std::max<std::int64_t>(spanMs, 1);
  const std::int64_t clamped = std::clamp<std::int64_t>(ms - fromMs, 0, span);
  return area.left + static_cast<int>((clamped * (area.right - area.left) + span / 2) / span);
}

void MotionPlot::Mark(const MotionTimeline& timeline, std::optional<std::size_t> selected,
                      std::optional<std::int64_t> playMs) {
  selectedX.reset();
  if (selected && *selected < timeline.size()) {
    selectedX = TimeX(timeline[*selected].atMs);
  }
  playX.reset();
  if (playMs) {
    playX = TimeX(*playMs);
  }
}

std::optional<std::size_t> MotionPlot::LegendAt(int x, int y) const {
  for (std::size_t k = 0; k < legend.size(); ++k) {
    if (x >= legend[k].x && x < legend[k].x + kLegendEntryWidth - 4 &&
        std::abs(y - legend[k].y) <= kLegendRowHeight / 2) {
      return k;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> MotionPlot::LineAt(const MotionTimeline& timeline, int x) const {
  if (timeline.empty() || x < area.left || x > area.right) {
    return std::nullopt;
  }
  const int columns = std::max(area.right - area.left, 1);
  const double share = static_cast<double>(x - area.left) / columns;
  const auto ms = static_cast<std::int64_t>(std::llround(
                      share * static_cast<double>(std::max<std::int64_t>(spanMs, 1)))) +
                  fromMs;
  return timeline.LineNearest(ms);
}

MotionPlot DescribeMotion(const MotionTimeline& timeline, const PlotFrame& frame) {
  MotionPlot plot;
  plot.width = std::max(frame.width, kMinPlotWidth);
  plot.height = std::max(frame.height, kMinPlotHeight);
  const int legendWidth = plot.width - kPlotLeftBand - kPlotMargin;
  const int perRow = std::clamp(legendWidth / kLegendEntryWidth, 1, kJointCount);
  const int rows = (kJointCount + perRow - 1) / perRow;
  plot.area = {kPlotLeftBand, rows * kLegendRowHeight + kPlotMargin, plot.width - kPlotMargin - 1,
               plot.height - kPlotBottomBand - 1};
  plot.totalMs = timeline.TotalMs();
  plot.fromMs = std::max<std::int64_t>(frame.fromMs, 0);
  plot.spanMs = std::max<std::int64_t>(frame.spanMs.value_or(plot.totalMs - plot.fromMs), 1);
  const auto [axisLow, axisHigh] = AxisRange(timeline, frame);
  const PositionScale scale(plot.area, axisLow, axisHigh);
  plot.lowPosition = scale.Low();
  plot.highPosition = scale.High();
  AddTimeTicks(plot);
  AddPositionTicks(plot, scale);

  const int pitch = legendWidth / perRow;
  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    PlotCurve& curve = plot.curves[k];
    curve.name = frame.names[k].empty() ? "Joint " + IntToStr(static_cast<long long>(k) + 1)
                                        : frame.names[k];
    curve.colour = kColours[k];
    const int row = static_cast<int>(k) / perRow;
    const int column = static_cast<int>(k) % perRow;
    plot.legend[k] = {plot.area.left + column * pitch,
                      kPlotMargin / 2 + row * kLegendRowHeight + kLegendRowHeight / 2};
  }
  plot.hidden = frame.hidden;
  if (frame.topJoint && *frame.topJoint < kJointCount) {
    // The others in their order, the one on top last.
    std::size_t at = 0;
    for (std::size_t k = 0; k < kJointCount; ++k) {
      if (k != *frame.topJoint) {
        plot.drawOrder[at++] = k;
      }
    }
    plot.drawOrder[at] = *frame.topJoint;
  }
  if (timeline.empty()) {
    plot.note = "No poses";
    return plot;
  }

  // Only the lines in what is shown are looked at, and the one either side that a curve crossing
  // the edge comes from or goes to.
  const std::int64_t fromMs = plot.fromMs;
  const std::int64_t endMs = plot.fromMs + plot.spanMs;
  const std::vector<TimedPose>& poses = timeline.Poses();
  const auto byTime = [](const TimedPose& pose, std::int64_t at) { return pose.atMs < at; };
  const auto shownFirst = std::lower_bound(poses.begin(), poses.end(), fromMs, byTime);
  const auto shownEnd =
      std::upper_bound(shownFirst, poses.end(), endMs,
                       [](std::int64_t at, const TimedPose& pose) { return at < pose.atMs; });
  const auto shown = static_cast<std::size_t>(shownEnd - shownFirst);
  const int roomForDots = (plot.area.right - plot.area.left) / kDotSpacing + 1;
  // Whole, every line is known readable or not without a pass; zoomed, the few shown are counted.
  const std::size_t readable =
      shown == poses.size()
          ? shown - timeline.UnreadableCount()
          : (shown > static_cast<std::size_t>(roomForDots)
                 ? shown
                 : static_cast<std::size_t>(std::count_if(
                       shownFirst, shownEnd, [](const TimedPose& p) { return p.readable; })));
  const bool dots = readable <= static_cast<std::size_t>(roomForDots);
  std::array<CurveBuilder, kJointCount> builders = {
      CurveBuilder(plot.curves[0]), CurveBuilder(plot.curves[1]), CurveBuilder(plot.curves[2]),
      CurveBuilder(plot.curves[3]), CurveBuilder(plot.curves[4]), CurveBuilder(plot.curves[5])};
  // The pose before, in the run under way: an eased move is drawn column by column from it.
  const TimedPose* before = nullptr;
  int beforeX = 0;
  int lastTimeX = std::numeric_limits<int>::min() / 2;
  const std::size_t firstLine =
      static_cast<std::size_t>(shownFirst - poses.begin()) - (shownFirst == poses.begin() ? 0 : 1);
  // The positions of a move from `before` to `pose` at moment `ms`, as a play passes them.
  const auto positionAt = [&](const TimedPose& to, std::int64_t ms, std::size_t k) {
    const std::int64_t moveMs = std::max<std::int64_t>(to.atMs - before->atMs, 1);
    const double share = EasedAt(
        frame.easing,
        std::clamp(static_cast<double>(ms - before->atMs) / static_cast<double>(moveMs), 0.0, 1.0));
    const double from = before->positions[k];
    return std::llround(from + (to.positions[k] - from) * share);
  };
  for (std::size_t line = firstLine; line < timeline.size(); ++line) {
    const TimedPose& pose = timeline[line];
    const int x = plot.TimeX(pose.atMs);
    if (pose.atMs < fromMs) {
      // Left of what is shown: only where a curve into it comes from.
      before = pose.readable ? &pose : nullptr;
      beforeX = plot.area.left;
      continue;
    }
    if (pose.atMs > endMs) {
      // Right of it: the curve goes on to the edge, and no further.
      if (pose.readable && before != nullptr) {
        for (std::size_t k = 0; k < builders.size(); ++k) {
          builders[k].Add(plot.area.right, scale.Y(positionAt(pose, endMs, k)));
        }
      }
      break;
    }
    if (before != nullptr && before->atMs < fromMs && pose.readable) {
      for (std::size_t k = 0; k < builders.size(); ++k) {
        builders[k].Add(plot.area.left, scale.Y(positionAt(pose, fromMs, k)));
      }
    }
    if (!pose.readable) {
      before = nullptr;
      for (CurveBuilder& builder : builders) {
        builder.Break();
      }
      if (plot.gaps.empty() || plot.gaps.back() != x) {
        plot.gaps.push_back(x);
      }
      continue;
    }
    // Between poses a column or more apart; at most one point a column, so the cost stays that
    // of the plot's width.
    if (frame.easing != Easing::kLinear && before != nullptr && x - beforeX > 1) {
      const double msPerColumn =
          static_cast<double>(plot.spanMs) / std::max(plot.area.right - plot.area.left, 1);
      for (int column = beforeX + 1; column < x; ++column) {
        const auto ms = fromMs + std::llround((column - plot.area.left) * msPerColumn);
        for (std::size_t k = 0; k < builders.size(); ++k) {
          builders[k].Add(column, scale.Y(positionAt(pose, ms, k)));
        }
      }
    }
    if (dots && x - lastTimeX >= kLineTimeSpacing) {
      int top = plot.area.bottom;
      for (std::size_t k = 0; k < kJointCount; ++k) {
        if (!frame.hidden[k]) {
          top = std::min(top, scale.Y(pose.positions[k]));
        }
      }
      const std::int64_t start = line == 0 ? 0 : timeline[line - 1].atMs;
      plot.lineTimes.push_back(
          {{x, std::max(top - 6, plot.area.top + kTimeTextTop)}, IntToStr(pose.atMs - start)});
      lastTimeX = x;
    }
    before = &pose;
    beforeX = x;
    for (std::size_t k = 0; k < builders.size(); ++k) {
      const int y = scale.Y(pose.positions[k]);
      builders[k].Add(x, y);
      if (dots) {
        plot.curves[k].dots.push_back({{x, y}, line});
      }
    }
  }
  for (CurveBuilder& builder : builders) {
    builder.Flush();
  }
  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    if (plot.hidden[k]) {
      plot.curves[k].runs.clear();
      plot.curves[k].dots.clear();
    }
  }
  return plot;
}

std::string SecondsText(std::int64_t ms) {
  std::string text = IntToStr(ms / 1000);
  std::int64_t rest = ms % 1000;
  if (rest == 0) {
    return text;
  }
  std::string decimals = IntToStr(1000 + rest).substr(1);
  while (decimals.back() == '0') {
    decimals.pop_back();
  }
  return text + "." + decimals;
}

}  // namespace tarvik
