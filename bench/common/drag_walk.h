#pragma once
// The list both windows' drag figures work on: a walk whose knees swing and whose lines each take
// a time of their own, so a dragged line's time shifts every pose after it.

#include <cstdint>
#include <string>
#include <vector>

#include "store/pose_lines.h"

namespace tarvik::bench {

struct DragWalk {
  PoseLines lines;
  std::vector<std::int64_t> atMs;  // when each line's pose is reached
};

inline DragWalk MakeDragWalk(int count) {
  DragWalk walk;
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const int knee = 1400 + (i * 37) % 500;
    const int time = 200 + i % 5 * 100;
    walk.lines.push_back("1600, " + std::to_string(knee) + ", 1500, 1700, " +
                         std::to_string(3200 - knee) + ", 1600, " + std::to_string(time) + ",");
    total += time;
    walk.atMs.push_back(total);
  }
  return walk;
}

}  // namespace tarvik::bench
