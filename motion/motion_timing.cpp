#include "motion/motion_timing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarvik {
namespace {

// The position `distance` of the way from `from` towards `toward`, the share rounded as ShareOf
// does on the distance's size, so that halves go away from `from`.
long long Toward(long long from, long long toward, std::uint64_t share) {
  const long long delta = toward - from;
  const std::uint64_t size =
      delta < 0 ? 0ULL - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
  const auto offset = static_cast<long long>(ShareOf(size, share));
  return delta < 0 ? from - offset : from + offset;
}

}  // namespace

std::chrono::milliseconds FrameGap(int baud) {
  const long long bitsPerSecond = baud > 0 ? baud : kUnknownLineBaud;
  constexpr long long kMillisecondBits = 1000LL * kFrameBits;
  const std::chrono::milliseconds carried((kMillisecondBits + bitsPerSecond - 1) / bitsPerSecond);
  return std::max<std::chrono::milliseconds>(carried, kMinFrameGap);
}

MoveTiming TimeMove(int timeMs, int baud, bool inBetween) {
  const std::chrono::milliseconds gap = FrameGap(baud);
  MoveTiming timing;
  timing.time =
      std::max<std::chrono::milliseconds>(std::chrono::milliseconds(std::max(timeMs, 0)), gap);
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
  const auto share =
      EasedShare(easing, static_cast<std::uint64_t>(fromEnd ? frames - frame : frame),
                 static_cast<std::uint64_t>(frames));
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    pose[k] =
        static_cast<int>(fromEnd ? Toward(to[k], from[k], share) : Toward(from[k], to[k], share));
  }
  return pose;
}

}  // namespace tarvik
