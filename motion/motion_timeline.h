#pragma once
// A pose list laid out in time: each line's pose at the moment a play reaches it. A line moves
// into its pose over its own time, or the default time when it has none, so the first pose is
// reached after its own time and the motion lasts the sum of every line's time. A line whose
// positions cannot be read keeps its place in time but has no pose: the curves break there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/joints.h"
#include "store/pose_lines.h"

namespace tarvik {

struct TimedPose {
  std::int64_t atMs = 0;  // when the pose is reached, from the start of the motion
  std::array<int, kJointCount> positions{};
  bool readable = false;  // false: the line holds no six positions, and `positions` are 0
};

class MotionTimeline {
 public:
  MotionTimeline() = default;
  MotionTimeline(const PoseLines& lines, int defaultTimeMs);

  // One more line at the end, for a list read line by line.
  void Add(std::string_view line, int defaultTimeMs);

  [[nodiscard]] std::size_t size() const { return poses_.size(); }
  [[nodiscard]] bool empty() const { return poses_.empty(); }
  [[nodiscard]] const TimedPose& operator[](std::size_t index) const { return poses_[index]; }
  [[nodiscard]] const std::vector<TimedPose>& Poses() const { return poses_; }
  // The motion's length: when the last line's pose is reached.
  [[nodiscard]] std::int64_t TotalMs() const { return totalMs_; }
  [[nodiscard]] std::size_t UnreadableCount() const { return unreadable_; }

  // The line whose moment is nearest to `ms` (the earlier one of two as near); none when empty.
  [[nodiscard]] std::size_t LineNearest(std::int64_t ms) const;

 private:
  std::vector<TimedPose> poses_;
  std::int64_t totalMs_ = 0;
  std::size_t unreadable_ = 0;
};

}  // namespace tarvik
