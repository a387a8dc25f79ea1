#include "link/frame.h"

#include <algorithm>
#include <cstddef>

namespace tarvik {
namespace {

constexpr int kRadix = static_cast<int>(FrameAlphabet.size());
static_assert(kRadix * kRadix - 1 == kMaxFrameOffset);

void PutJoint(TPositionFrame& frame, std::size_t joint, int position, int base) {
  // Widened so that extreme positions and bases cannot overflow before the clamp.
  const long long offset = static_cast<long long>(position) - base;
  const int clamped = static_cast<int>(std::clamp<long long>(offset, 0, kMaxFrameOffset));
  frame[2 * joint] = FrameAlphabet[static_cast<std::size_t>(clamped / kRadix)];
  frame[2 * joint + 1] = FrameAlphabet[static_cast<std::size_t>(clamped % kRadix)];
}

}  // namespace

TPositionFrame BuildFrame(const Pose& positions, int base) {
  TPositionFrame frame{};
  for (std::size_t joint = 0; joint < positions.size(); ++joint) {
    PutJoint(frame, joint, positions[joint], base);
  }
  frame[kFrameSize - 1] = kFrameTerminator;
  return frame;
}

TPositionFrame BuildFrame(int p1, int p2, int p3, int p4, int p5, int p6, int base) {
  return BuildFrame(Pose{p1, p2, p3, p4, p5, p6}, base);
}

std::string_view FrameText(const TPositionFrame& frame) { return {frame.data(), frame.size()}; }

}  // namespace tarvik
