/*
 * Picks the pose the robot drawing shows and lays the scene out again only when something it
 * depends on has changed. Scene and Stale follow the same path: SourceNow chooses between sliders
 * and selected line, and PoseOf turns that choice into a pose. Scene records what it saw, while
 * Stale records nothing and so answers relative to the last Scene call.
 */
#include "panel/robot_view.h"

#include <algorithm>
#include <cstddef>

#include "base/error.h"
#include "panel/main.h"
#include "store/pose_line.h"

namespace tarvik {

WindowPlace RobotWindowPlace(const std::optional<WindowPlace>& kept, const SideScreens& screens) {
  return SideWindowPlace(kept, screens,
                         {kRobotWindowWidth, kRobotWindowHeight, kMinSceneWidth, kMinSceneHeight});
}

Pose RobotView::Sliders() const {
  Pose pose{};
  for (std::size_t i = 0; i < pose.size(); ++i) {
    pose[i] = form_.Joint(static_cast<int>(i) + 1).TrackBar.Position();
  }
  return pose;
}

RobotView::Source RobotView::SourceNow(const Pose& sliders, int selected) const {
  // A play moves the sliders, and selects each line as it reaches it: its frames are the sliders.
  if (!seen_ || form_.Playing() || sliders != seen_->sliders) {
    return Source::kSliders;
  }
  if (selected != seen_->selected) {
    return selected >= 0 ? Source::kLine : Source::kSliders;
  }
  return source_;
}

Pose RobotView::PoseOf(Source source, const Pose& sliders, int selected) const {
  if (source == Source::kLine && selected >= 0 && selected < form_.ListBox1.Count()) {
    Pose line{};
    try {
      // A line with too few values is passed over, since its pose would be only partly filled.
      if (ReadPoseValues(form_.ListBox1.Line(selected), line) == line.size()) {
        return line;
      }
    } catch (const Error&) {
      // A line that holds no pose shows the sliders' pose instead.
    }
  }
  return sliders;
}

bool RobotView::Stale(int width, int height) const {
  const Pose sliders = Sliders();
  const int selected = form_.ListBox1.ItemIndex();
  return !seen_ || PoseOf(SourceNow(sliders, selected), sliders, selected) != pose_ ||
         form_.CurrentBody() != body_ || std::max(width, kMinSceneWidth) != scene_.width ||
         std::max(height, kMinSceneHeight) != scene_.height;
}

const RobotScene& RobotView::Scene(int width, int height) {
  const Pose sliders = Sliders();
  const int selected = form_.ListBox1.ItemIndex();
  source_ = SourceNow(sliders, selected);
  // Only after SourceNow, which needs the previous values to notice a change.
  seen_ = Seen{sliders, selected};
  const Pose pose = PoseOf(source_, sliders, selected);
  // Raised to the minimum as in Stale, so resizing below it changes nothing.
  const bool sized = scene_.width == std::max(width, kMinSceneWidth) &&
                     scene_.height == std::max(height, kMinSceneHeight);
  if (scene_.width == 0 || pose != pose_ || form_.CurrentBody() != body_ || !sized) {
    pose_ = pose;
    body_ = form_.CurrentBody();
    scene_ = DescribeRobot(body_, pose_, width, height);
  }
  return scene_;
}

}  // namespace tarvik
