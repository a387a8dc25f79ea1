#pragma once
// A pose list laid out in time: each line's pose at the moment a play reaches it. A line moves
// into its pose over its own time, or the default time when it has none, so the first pose is
// reached after its own time and the motion lasts the sum of every line's time. A line whose
// positions cannot be read keeps its place in time but has no pose: the curves break there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/joints.h"
#include "motion/easing.h"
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

  // The line at `index` read again as `line`: its pose, and the moments of it and of every line
  // after it moved by the change of its time. No pass over the lines' texts, so an edit being
  // dragged costs the poses after it.
  void Replace(std::size_t index, std::string_view line, int defaultTimeMs);

  // A line inserted at `index` and not read yet: a gap that takes no time, until Replace reads
  // it. And a line taken out: the lines after it move earlier by its time.
  void InsertUnread(std::size_t index);
  void Erase(std::size_t index);

  [[nodiscard]] std::size_t size() const { return poses_.size(); }
  [[nodiscard]] bool empty() const { return poses_.empty(); }
  [[nodiscard]] const TimedPose& operator[](std::size_t index) const { return poses_[index]; }
  [[nodiscard]] const std::vector<TimedPose>& Poses() const { return poses_; }
  // The motion's length: when the last line's pose is reached.
  [[nodiscard]] std::int64_t TotalMs() const { return totalMs_; }
  [[nodiscard]] std::size_t UnreadableCount() const { return unreadable_; }

  // The pose a play has reached `ms` into the motion: each joint on its way from the pose before
  // (the first pose before its moment) to the line's, eased as `easing` eases a move, rounded as
  // a play's frames are; the last pose after the end. An unreadable line holds the pose before
  // it. Nothing when no line is readable.
  [[nodiscard]] std::optional<std::array<int, kJointCount>> PoseReached(std::int64_t ms,
                                                                        Easing easing) const;

  // The line whose moment is nearest to `ms` (the earlier one of two as near); none when empty.
  [[nodiscard]] std::size_t LineNearest(std::int64_t ms) const;

 private:
  std::vector<TimedPose> poses_;
  std::int64_t totalMs_ = 0;
  std::size_t unreadable_ = 0;
};

}  // namespace tarvik
