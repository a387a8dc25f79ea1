#pragma once
// Frames that carry a serial number, so a test can tell from the bytes on the line which frames
// arrived and in which order.

#include <algorithm>
#include <array>
#include <string_view>

#include "link/frame.h"

namespace tarvik::test {

inline constexpr int kNumberLimit = 2704 * 2704;

// The low digits are repeated in five joints, so a frame spliced from two others does not pass for
// a whole one.
inline TPositionFrame NumberedFrame(int n) {
  const int low = n % 2704;
  return BuildFrame(Pose{low, low, low, low, low, n / 2704}, 0);
}

// -1 when `frame` is not one of the frames NumberedFrame makes.
inline int FrameNumber(std::string_view frame) {
  if (frame.size() != kFrameSize || frame.back() != kFrameTerminator) {
    return -1;
  }
  std::array<int, kJointCount> joints{};
  for (std::size_t joint = 0; joint < joints.size(); ++joint) {
    const auto* high = std::find(FrameAlphabet.begin(), FrameAlphabet.end(), frame[2 * joint]);
    const auto* low = std::find(FrameAlphabet.begin(), FrameAlphabet.end(), frame[2 * joint + 1]);
    if (high == FrameAlphabet.end() || low == FrameAlphabet.end()) {
      return -1;
    }
    joints[joint] = static_cast<int>(high - FrameAlphabet.begin()) * 52 +
                    static_cast<int>(low - FrameAlphabet.begin());
  }
  for (std::size_t joint = 1; joint + 1 < joints.size(); ++joint) {
    if (joints[joint] != joints[0]) {
      return -1;
    }
  }
  return joints[0] + joints[kJointCount - 1] * 2704;
}

}  // namespace tarvik::test
