#include "motion/motion_timing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarvik {
namespace {

// (to - from) * frame / frames, rounded with halves away from zero, in integers: exact for any
// two positions.
long long LinearShare(long long delta, int frame, int frames) {
  const long long scaled = delta * frame;
  return (2 * scaled + (scaled >= 0 ? frames : -frames)) / (2LL * frames);
}

long long EasedShare(long long delta, int frame, int frames, Easing easing) {
  if (easing == Easing::kLinear) {
    return LinearShare(delta, frame, frames);
  }
  // std::round takes halves away from zero.
  const double x = static_cast<double>(frame) / frames;
  return std::llround(static_cast<double>(delta) * Eased(easing, x));
}

}  // namespace

std::chrono::nanoseconds FrameGap(int baud) {
  const long long bitsPerSecond = baud > 0 ? baud : kUnknownLineBaud;
  constexpr long long kNanosecondBits = 1'000'000'000LL * kFrameBits;
  const std::chrono::nanoseconds carried((kNanosecondBits + bitsPerSecond - 1) / bitsPerSecond);
  return std::max<std::chrono::nanoseconds>(carried, kMinFrameGap);
}

MoveTiming TimeMove(int timeMs, int baud, bool inBetween) {
  const std::chrono::nanoseconds gap = FrameGap(baud);
  MoveTiming timing;
  timing.time =
      std::max<std::chrono::nanoseconds>(std::chrono::milliseconds(std::max(timeMs, 0)), gap);
  if (inBetween) {
    timing.frames = static_cast<int>(std::max<long long>(1, timing.time / gap));
  }
  return timing;
}

Pose MovePose(const Pose& from, const Pose& to, int frame, int frames, Easing easing) {
  frames = std::max(frames, 1);
  frame = std::clamp(frame, 0, frames);
  // From the start in the first half, back from the end in the second: the curves are symmetric
  // (e(1 - x) = 1 - e(x)), so either way is the same frame, and the reverse move works it out
  // alike.
  const bool fromEnd = 2 * frame > frames;
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    if (fromEnd) {
      const long long delta = static_cast<long long>(from[k]) - to[k];
      pose[k] = static_cast<int>(to[k] + EasedShare(delta, frames - frame, frames, easing));
    } else {
      const long long delta = static_cast<long long>(to[k]) - from[k];
      pose[k] = static_cast<int>(from[k] + EasedShare(delta, frame, frames, easing));
    }
  }
  return pose;
}

}  // namespace tarvik
