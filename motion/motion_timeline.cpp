#include "motion/motion_timeline.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "motion/motion_timing.h"
#include "store/pose_line.h"
#include "store/pose_time.h"

namespace tarvik {

MotionTimeline::MotionTimeline(const PoseLines& lines, int defaultTimeMs) {
  poses_.reserve(lines.size());
  for (const std::string_view line : lines) {
    Add(line, defaultTimeMs);
  }
}

namespace {

// A line's pose, and the time of the move into it.
struct ReadLine {
  TimedPose pose;
  std::int64_t moveMs = 0;
};

ReadLine Read(std::string_view line, int defaultTimeMs) {
  ReadLine read;
  TimedPose& pose = read.pose;
  try {
    pose.readable = ReadPoseValues(line, pose.positions) == pose.positions.size();
  } catch (const std::exception&) {
    // A value that is no number: the line stays a gap.
  }
  // A seventh value that is not a time is no time, as a play takes it; neither is anything after
  // positions that cannot be read.
  read.moveMs = pose.readable ? ReadPoseTime(line).Ms().value_or(defaultTimeMs) : defaultTimeMs;
  if (!pose.readable) {
    pose.positions = {};
  }
  return read;
}

}  // namespace

void MotionTimeline::Add(std::string_view line, int defaultTimeMs) {
  ReadLine read = Read(line, defaultTimeMs);
  totalMs_ += read.moveMs;
  read.pose.atMs = totalMs_;
  unreadable_ += read.pose.readable ? 0 : 1;
  poses_.push_back(read.pose);
}

void MotionTimeline::Replace(std::size_t index, std::string_view line, int defaultTimeMs) {
  ReadLine read = Read(line, defaultTimeMs);
  TimedPose& pose = poses_.at(index);
  const std::int64_t start = index == 0 ? 0 : poses_[index - 1].atMs;
  const std::int64_t shift = start + read.moveMs - pose.atMs;
  if (read.pose.readable != pose.readable) {
    unreadable_ = pose.readable ? unreadable_ + 1 : unreadable_ - 1;
  }
  read.pose.atMs = pose.atMs;
  pose = read.pose;
  if (shift != 0) {
    for (std::size_t i = index; i < poses_.size(); ++i) {
      poses_[i].atMs += shift;
    }
    totalMs_ += shift;
  }
}

void MotionTimeline::InsertUnread(std::size_t index) {
  TimedPose pose;
  pose.atMs = index == 0 ? 0 : poses_.at(index - 1).atMs;
  ++unreadable_;
  poses_.insert(poses_.begin() + static_cast<std::ptrdiff_t>(index), pose);
}

void MotionTimeline::Erase(std::size_t index) {
  const TimedPose& pose = poses_.at(index);
  const std::int64_t moveMs = pose.atMs - (index == 0 ? 0 : poses_[index - 1].atMs);
  unreadable_ -= pose.readable ? 0 : 1;
  poses_.erase(poses_.begin() + static_cast<std::ptrdiff_t>(index));
  if (moveMs != 0) {
    for (std::size_t i = index; i < poses_.size(); ++i) {
      poses_[i].atMs -= moveMs;
    }
    totalMs_ -= moveMs;
  }
}

std::optional<std::array<int, kJointCount>> MotionTimeline::PoseReached(std::int64_t ms,
                                                                        Easing easing) const {
  // The first line whose moment is at or after `ms`: the move under way leads into it.
  const auto into =
      std::lower_bound(poses_.begin(), poses_.end(), ms,
                       [](const TimedPose& pose, std::int64_t at) { return pose.atMs < at; });
  const auto readableBefore = [&](auto it) -> const TimedPose* {
    while (it != poses_.begin()) {
      --it;
      if (it->readable) {
        return &*it;
      }
    }
    return nullptr;
  };
  if (into == poses_.end()) {
    const TimedPose* last = readableBefore(into);
    return last != nullptr ? std::optional(last->positions) : std::nullopt;
  }
  const TimedPose* from = readableBefore(into);
  if (!into->readable) {
    if (from != nullptr) {
      return from->positions;
    }
    // Nothing readable yet: the first readable pose after, as the motion starts from it.
    const auto next =
        std::find_if(into, poses_.end(), [](const TimedPose& p) { return p.readable; });
    return next != poses_.end() ? std::optional(next->positions) : std::nullopt;
  }
  if (from == nullptr) {
    return into->positions;
  }
  const std::int64_t start = into == poses_.begin() ? 0 : std::prev(into)->atMs;
  const std::int64_t moveMs = into->atMs - start;
  const std::int64_t doneMs = std::clamp<std::int64_t>(ms - start, 0, moveMs);
  if (moveMs <= 0 || doneMs == moveMs) {
    return into->positions;
  }
  // A frame for every millisecond of the move: the pose at exactly that share of it.
  return MovePose(from->positions, into->positions, static_cast<int>(doneMs),
                  static_cast<int>(moveMs), easing);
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
