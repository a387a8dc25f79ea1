#pragma once
// The timed model that both players' figures play, and the rows made of its frames' arrivals at
// the robot's end: the gaps between the poses beside their own times, and with in-between frames
// the rate beside what a 9600-baud line carries.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "motion/motion_timing.h"

namespace tarvik::bench {

// Three poses far apart, each with its own time to move into it, played twice over.
inline constexpr std::array<int, 3> kTimedPlayMs = {900, 300, 600};
inline constexpr std::array<const char*, 3> kTimedPlayLines = {
    "1000, 1000, 1000, 1000, 1000, 1000, 900,", "2000, 1600, 1200, 2000, 1600, 1200, 300,",
    "600, 2400, 1800, 600, 2400, 1800, 600,"};
inline constexpr int kTimedPlayLoops = 2;
inline constexpr int kTimedPlayBaud = 9600;

inline double GapMs(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// `arrivals`: the frames of the poses, line 1 of the first pass onwards.
inline void PrintPoseGaps(const std::string& player,
                          const std::vector<Clock::time_point>& arrivals) {
  constexpr std::size_t kPoses = kTimedPlayMs.size();
  if (arrivals.size() < kPoses * kTimedPlayLoops) {
    throw std::runtime_error(player + ", timed play: " + std::to_string(arrivals.size()) + " of " +
                             std::to_string(kPoses * kTimedPlayLoops) + " frames arrived");
  }
  std::string gaps;
  std::string set;
  double worst = 0;
  for (std::size_t i = 1; i < kPoses * kTimedPlayLoops; ++i) {
    const double gap = GapMs(arrivals[i - 1], arrivals[i]);
    const int time = kTimedPlayMs.at(i % kPoses);
    worst = std::max(worst, std::abs(gap - time));
    gaps += (gaps.empty() ? "" : " / ") + Format("%.1f", gap);
    set += (set.empty() ? "" : " / ") + std::to_string(time);
  }
  PrintRow(player +
               ", poses timed 900 / 300 / 600 ms, looped: gaps between the poses' frames on "
               "the line (pty)",
           gaps + Format(" ms, worst %.2f ms off", worst), set + " ms set", "—", "within ± 10 ms",
           worst <= 10);
}

// `arrivals`: every frame of a play with in-between frames on at kTimedPlayBaud.
inline void PrintLineRate(const std::string& player,
                          const std::vector<Clock::time_point>& arrivals) {
  constexpr double kCarried = static_cast<double>(kTimedPlayBaud) / kFrameBits;
  // The rate is taken over two seconds' worth of gaps: a frame read a few milliseconds late, as a
  // busy machine reads it, makes the next gap look short without the line carrying anything
  // faster, and over two seconds that moves the rate by a few parts in a thousand at most.
  constexpr auto kWindow = static_cast<std::size_t>(2 * kCarried);
  if (arrivals.size() <= kWindow) {
    throw std::runtime_error(player + ", in-between play: only " + std::to_string(arrivals.size()) +
                             " frames arrived");
  }
  double fastest = 0;
  double shortest = GapMs(arrivals[0], arrivals[1]);
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    shortest = std::min(shortest, GapMs(arrivals[i - 1], arrivals[i]));
    if (i >= kWindow) {
      fastest = std::max(fastest, kWindow / (GapMs(arrivals[i - kWindow], arrivals[i]) / 1000));
    }
  }
  PrintRow(player +
               ", in-between frames on at 9600 baud, poses timed 900 / 300 / 600 ms: frames "
               "a second on the line, fastest over " +
               std::to_string(kWindow) + " gaps (" + std::to_string(arrivals.size()) +
               Format(" frames; shortest single gap %.2f ms as read; pty)", shortest),
           Format("%.2f frames/s", fastest),
           Format("%.2f frames/s the line carries (13 bytes × 10 bits)", kCarried),
           Ratio(fastest, kCarried), "never above the line's", fastest <= kCarried);
}

}  // namespace tarvik::bench
