#include "motion/motion_timeline.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "store/pose_line.h"
#include "store/pose_time.h"

namespace tarvik {

MotionTimeline::MotionTimeline(const PoseLines& lines, int defaultTimeMs) {
  poses_.reserve(lines.size());
  for (const std::string_view line : lines) {
    Add(line, defaultTimeMs);
  }
}

void MotionTimeline::Add(std::string_view line, int defaultTimeMs) {
  TimedPose pose;
  try {
    pose.readable = ReadPoseValues(line, pose.positions) == pose.positions.size();
  } catch (const std::exception&) {
    // A value that is no number: the line stays a gap.
  }
  // A seventh value that is not a time is no time, as a play takes it; neither is anything after
  // positions that cannot be read.
  totalMs_ += pose.readable ? ReadPoseTime(line).Ms().value_or(defaultTimeMs) : defaultTimeMs;
  pose.atMs = totalMs_;
  if (!pose.readable) {
    pose.positions = {};
    ++unreadable_;
  }
  poses_.push_back(pose);
}

std::size_t MotionTimeline::LineNearest(std::int64_t ms) const {
  const auto after =
      std::lower_bound(poses_.begin(), poses_.end(), ms,
                       [](const TimedPose& pose, std::int64_t at) { return pose.atMs < at; });
  if (after == poses_.begin()) {
    return 0;
  }
  if (after == poses_.end()) {
    return poses_.size() - 1;
  }
  const auto before = std::prev(after);
  // Lines of time 0 share a moment; the first of them is the one a click reaches.
  const auto first =
      std::lower_bound(poses_.begin(), after, before->atMs,
                       [](const TimedPose& pose, std::int64_t at) { return pose.atMs < at; });
  if (ms - before->atMs <= after->atMs - ms) {
    return static_cast<std::size_t>(first - poses_.begin());
  }
  return static_cast<std::size_t>(after - poses_.begin());
}

}  // namespace tarvik
