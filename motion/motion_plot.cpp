#include "motion/motion_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/decimal.h"

namespace tarvik {
namespace {

// Ticks at least this far apart, in pixels.
constexpr int kTimeTickSpacing = 60;
constexpr int kPositionTickSpacing = 24;
// Dots while every pose has this many columns of its own, on average.
constexpr int kDotSpacing = 4;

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
  const std::int64_t span = std::max<std::int64_t>(plot.totalMs, 1);
  const double msPerPixel = static_cast<double>(span) / std::max(columns, 1);
  const std::int64_t step = RoundStep(msPerPixel * kTimeTickSpacing);
  const int totalX = plot.TimeX(plot.totalMs);
  for (std::int64_t ms = 0; ms < plot.totalMs; ms += step) {
    const int x = plot.TimeX(ms);
    if (totalX - x < kTimeTickSpacing * 2 / 3) {
      break;
    }
    plot.timeTicks.push_back({x, SecondsText(ms)});
  }
  plot.timeTicks.push_back({totalX, SecondsText(plot.totalMs) + " s"});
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

}  // namespace

int MotionPlot::TimeX(std::int64_t ms) const {
  // In integers, rounded to the nearest column; no overflow: at most 33554432 lines of 600 s
  // each, times some thousands of columns.
  const std::int64_t span = std::max<std::int64_t>(totalMs, 1);
  const std::int64_t clamped = std::clamp<std::int64_t>(ms, 0, span);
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

std::optional<std::size_t> MotionPlot::LineAt(const MotionTimeline& timeline, int x) const {
  if (timeline.empty() || x < area.left || x > area.right) {
    return std::nullopt;
  }
  const int columns = std::max(area.right - area.left, 1);
  const double share = static_cast<double>(x - area.left) / columns;
  const auto ms = static_cast<std::int64_t>(
      std::llround(share * static_cast<double>(std::max<std::int64_t>(totalMs, 1))));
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
  const PositionScale scale(plot.area, frame.lower, frame.upper);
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
  if (timeline.empty()) {
    plot.note = "No poses";
    return plot;
  }

  const std::size_t readable = timeline.size() - timeline.UnreadableCount();
  const int roomForDots = (plot.area.right - plot.area.left) / kDotSpacing + 1;
  const bool dots = readable <= static_cast<std::size_t>(roomForDots);
  std::array<CurveBuilder, kJointCount> builders = {
      CurveBuilder(plot.curves[0]), CurveBuilder(plot.curves[1]), CurveBuilder(plot.curves[2]),
      CurveBuilder(plot.curves[3]), CurveBuilder(plot.curves[4]), CurveBuilder(plot.curves[5])};
  for (const TimedPose& pose : timeline.Poses()) {
    const int x = plot.TimeX(pose.atMs);
    if (!pose.readable) {
      for (CurveBuilder& builder : builders) {
        builder.Break();
      }
      if (plot.gaps.empty() || plot.gaps.back() != x) {
        plot.gaps.push_back(x);
      }
      continue;
    }
    for (std::size_t k = 0; k < builders.size(); ++k) {
      const int y = scale.Y(pose.positions[k]);
      builders[k].Add(x, y);
      if (dots) {
        plot.curves[k].dots.push_back({x, y});
      }
    }
  }
  for (CurveBuilder& builder : builders) {
    builder.Flush();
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
