/*
 * Recovers the pose a port last sent by decoding its stored frame, and times the move from such a
 * pose to the one wanted.
 */
#include "motion/soft_start.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "base/error.h"

#include "motion/top_speed.h"

namespace tarvik {

std::optional<Pose> LastSentPose(const PortUnit& port, int base) {
  const std::array<char, kFrameSize - 1>& sent = port.LastSentFrame;
  // An all-zero buffer counts as no frame sent yet.
  if (sent == std::array<char, kFrameSize - 1>{}) {
    return std::nullopt;
  }
  std::string text(sent.begin(), sent.end());
  // The stored frame is one character short of kFrameSize, so the terminator goes back on before
  // decoding.
  text += kFrameTerminator;
  try {
    return DecodeFrame(text, base);
  } catch (const Error&) {
    // Bytes of no frame of this base: nothing known.
    return std::nullopt;
  }
}

int SoftStartMs(const RobotBody& body, const Pose& from, const Pose& to) {
  const std::int64_t ms = LeastMoveMs(body, from, to, kSoftStartSpeed);
  // Capped first, since a longer time would not fit the int.
  return static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
}

MoveTiming SoftStartTiming(const RobotBody& body, const Pose& from, const Pose& to, int baud) {
  return TimeMove(SoftStartMs(body, from, to), baud, true);
}

}  // namespace tarvik
