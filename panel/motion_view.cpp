#include "panel/motion_view.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "motion/robot_balance.h"
#include "motion/top_speed.h"
#include "panel/main.h"
#include "store/settings_record.h"

namespace tarvik {

std::optional<WindowPlace> ReadMotionPlace(const SideSettings& side) {
  return ReadWindowPlace(side, kMotionWindowKeys);
}

void WriteMotionPlace(const std::optional<WindowPlace>& place, SideSettings& side) {
  WriteWindowPlace(place, kMotionWindowKeys, side);
}

WindowPlace MotionWindowPlace(const std::optional<WindowPlace>& kept,
                              const MotionScreens& screens) {
  return SideWindowPlace(kept, screens,
                         {kMotionWindowWidth, kMotionWindowHeight, kMinPlotWidth, kMinPlotHeight});
}

PlotFrame MotionView::FrameNow(int width, int height) const {
  PlotFrame frame;
  frame.width = width;
  frame.height = height;
  frame.lower = form_.StartLowerLimit();
  frame.upper = form_.StartUpperLimit();
  for (std::size_t k = 0; k < frame.names.size(); ++k) {
    frame.names[k] = JointNameText(form_.Settings.JointName[k]);
  }
  return frame;
}

std::optional<std::size_t> MotionView::Selected() const {
  const int index = form_.ListBox1.ItemIndex();
  return index < 0 ? std::nullopt : std::optional<std::size_t>(index);
}

int MotionView::DefaultTimeMs() const { return form_.PlayConfig.defaultTimeMs; }

std::optional<std::int64_t> MotionView::PlayMs() const {
  const std::optional<PlaySchedule::Progress> progress =
      form_.PlayProgress(std::chrono::steady_clock::now());
  if (!progress || progress->line < 0 ||
      static_cast<std::size_t>(progress->line) >= timeline_.size()) {
    return std::nullopt;
  }
  // The move into the line's pose starts where the line before it ends.
  const auto line = static_cast<std::size_t>(progress->line);
  const std::int64_t start = line == 0 ? 0 : timeline_[line - 1].atMs;
  const auto into = std::chrono::duration_cast<std::chrono::milliseconds>(progress->intoMove);
  return std::min(start + into.count(), timeline_[line].atMs);
}

bool MotionView::Stale(int width, int height) const {
  if (!built_ || form_.ListBox1.LinesVersion() != linesVersion_ ||
      DefaultTimeMs() != defaultTimeMs_ || Selected() != selected_ ||
      form_.CurrentBody() != body_) {
    return true;
  }
  return FrameNow(width, height) != frame_ || PlayMs() != playMs_;
}

const MotionPlot& MotionView::Plot(int width, int height) {
  const PlotFrame frame = FrameNow(width, height);
  const bool linesChanged = !built_ || form_.ListBox1.LinesVersion() != linesVersion_ ||
                            DefaultTimeMs() != defaultTimeMs_;
  if (linesChanged) {
    timeline_ = MotionTimeline(form_.ListBox1.Lines(), DefaultTimeMs());
    linesVersion_ = form_.ListBox1.LinesVersion();
    defaultTimeMs_ = DefaultTimeMs();
  }
  const RobotBody body = form_.CurrentBody();
  if (linesChanged || frame != frame_) {
    plot_ = DescribeMotion(timeline_, frame);
    frame_ = frame;
    MarkTipping(plot_, timeline_, body);
    MarkTooFast(plot_, timeline_, body, frame);
  } else if (body != body_) {
    MarkTipping(plot_, timeline_, body);
    MarkTooFast(plot_, timeline_, body, frame);
  }
  body_ = body;
  built_ = true;
  selected_ = Selected();
  playMs_ = PlayMs();
  plot_.Mark(timeline_, selected_, playMs_);
  return plot_;
}

std::optional<int> MotionView::LineAt(int x) const {
  const std::optional<std::size_t> line = plot_.LineAt(timeline_, x);
  if (!line || *line > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(*line);
}

}  // namespace tarvik
