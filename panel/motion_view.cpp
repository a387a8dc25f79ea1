#include "panel/motion_view.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "motion/config_keys.h"
#include "motion/robot_balance.h"
#include "panel/main.h"
#include "store/settings_record.h"

namespace tarvik {
namespace {

constexpr NumberKey kLeftKey{"motion.left"};
constexpr NumberKey kTopKey{"motion.top"};
constexpr NumberKey kWidthKey{"motion.width"};
constexpr NumberKey kHeightKey{"motion.height"};

}  // namespace

std::optional<WindowPlace> ReadMotionPlace(const SideSettings& side) {
  const std::optional<int> left = Find(side, kLeftKey);
  const std::optional<int> top = Find(side, kTopKey);
  const std::optional<int> width = Find(side, kWidthKey);
  const std::optional<int> height = Find(side, kHeightKey);
  if (!left || !top || !width || !height) {
    return std::nullopt;
  }
  return WindowPlace{*left, *top, *width, *height};
}

void WriteMotionPlace(const std::optional<WindowPlace>& place, SideSettings& side) {
  if (!place) {
    return;
  }
  Write(side, kLeftKey, place->left);
  Write(side, kTopKey, place->top);
  Write(side, kWidthKey, place->width);
  Write(side, kHeightKey, place->height);
}

WindowPlace PlaceBeside(const WindowPlace& main, const WindowPlace& work, int width, int height,
                        int leastWidth) {
  constexpr int kGap = 8;
  const int rightRoom = (work.left + work.width) - (main.left + main.width + kGap);
  const int leftRoom = main.left - kGap - work.left;
  WindowPlace place{main.left + main.width + kGap, main.top, width, height};
  if (rightRoom < width) {
    if (leftRoom >= width) {
      place.left = main.left - kGap - width;
    } else if (std::max(rightRoom, leftRoom) >= leastWidth) {
      place.width = std::max(rightRoom, leftRoom);
      place.left = rightRoom >= leftRoom ? place.left : work.left;
    } else {
      place.left = work.left + work.width - width;
    }
  }
  place.left = std::max(place.left, work.left);
  place.top = std::clamp(place.top, work.top, std::max(work.top, work.top + work.height - height));
  return place;
}

bool ShownOnSomeScreen(const WindowPlace& place, const std::vector<WindowPlace>& works) {
  return std::ranges::any_of(works, [&](const WindowPlace& work) {
    const int shownWidth = std::min(place.left + place.width, work.left + work.width) -
                           std::max(place.left, work.left);
    const int shownHeight =
        std::min(place.top + place.height, work.top + work.height) - std::max(place.top, work.top);
    return shownWidth >= kMinPlotWidth / 2 && shownHeight >= kMinPlotHeight / 2;
  });
}

WindowPlace MotionWindowPlace(const std::optional<WindowPlace>& kept,
                              const MotionScreens& screens) {
  if (kept && ShownOnSomeScreen(*kept, screens.works)) {
    return *kept;
  }
  const FrameMargins& frame = screens.frame;
  const int across = frame.left + frame.right;
  const int down = frame.top + frame.bottom;
  const WindowPlace outer = PlaceBeside(screens.main, screens.mainWork, kMotionWindowWidth + across,
                                        kMotionWindowHeight + down, kMinPlotWidth + across);
  return {outer.left + frame.left, outer.top + frame.top, outer.width - across,
          outer.height - down};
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
  } else if (body != body_) {
    MarkTipping(plot_, timeline_, body);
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
