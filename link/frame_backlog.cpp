#include "link/frame_backlog.h"

#include <algorithm>

namespace tarvik {

void FrameBacklog::Push(const TPositionFrame& frame) {
  if (frames_ == kCapacity) {
    const std::size_t next = (front_ + 1) % kCapacity;
    if (sentOfFront_ > 0) {
      // Keep the partly sent front by moving it over its successor, which is the one dropped.
      std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(front_ * kFrameBytes), kFrameBytes,
                  ring_.begin() + static_cast<std::ptrdiff_t>(next * kFrameBytes));
    }
    front_ = next;
    --frames_;
  }
  const std::size_t slot = (front_ + frames_) % kCapacity;
  std::copy(frame.begin(), frame.end(),
            ring_.begin() + static_cast<std::ptrdiff_t>(slot * kFrameBytes));
  ++frames_;
}

std::span<const char> FrameBacklog::Pending() const {
  const std::size_t run = std::min(frames_, kCapacity - front_);
  return std::span<const char>(ring_).subspan(front_ * kFrameBytes + sentOfFront_,
                                              run * kFrameBytes - sentOfFront_);
}

void FrameBacklog::Consume(std::size_t count) {
  sentOfFront_ += count;
  while (frames_ > 0 && sentOfFront_ >= kFrameBytes) {
    sentOfFront_ -= kFrameBytes;
    front_ = (front_ + 1) % kCapacity;
    --frames_;
  }
  if (frames_ == 0) {
    sentOfFront_ = 0;
  }
}

void FrameBacklog::Clear() {
  front_ = 0;
  frames_ = 0;
  sentOfFront_ = 0;
}

}  // namespace tarvik
