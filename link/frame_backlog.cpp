/*
 * Queues 13-byte frames in a ring and counts how much of the front one has gone out. Sending takes
 * bytes from Pending() and reports them to Consume(), which frees slots for later pushes. Between
 * calls sentOfFront_ stays below one frame, and is zero when nothing waits.
 */
#include "link/frame_backlog.h"

#include <algorithm>

namespace tarvik {

const char* FrameBacklog::Frame(std::size_t index) const {
  return ring_.data() + ((front_ + index) % kCapacity) * kFrameBytes;
}

void FrameBacklog::DropOldestUnsent() {
  const std::size_t next = (front_ + 1) % kCapacity;
  if (sentOfFront_ > 0) {
    // Keep the partly sent front by moving it over its successor, which is the one dropped.
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(front_ * kFrameBytes), kFrameBytes,
                ring_.begin() + static_cast<std::ptrdiff_t>(next * kFrameBytes));
  }
  // sentOfFront_ is left alone: a partly sent frame keeps its offset in its new slot.
  front_ = next;
  --frames_;
}

void FrameBacklog::Push(const TPositionFrame& frame) {
  if (frames_ == kCapacity) {
    DropOldestUnsent();
    // Poses A, B, A with B dropped would put A twice in a row on the line.
    const std::size_t unsent = sentOfFront_ > 0 ? 1 : 0;
    const char* before = sentOfFront_ > 0 ? Frame(0) : (anyOut_ ? lastOut_.data() : nullptr);
    if (before != nullptr && std::equal(before, before + kFrameBytes, Frame(unsent))) {
      DropOldestUnsent();
    }
  }
  const std::size_t slot = (front_ + frames_) % kCapacity;
  std::copy(frame.begin(), frame.end(),
            ring_.begin() + static_cast<std::ptrdiff_t>(slot * kFrameBytes));
  ++frames_;
}

void FrameBacklog::PushReplacing(const TPositionFrame& frame) {
  // Cutting the count discards the unsent frames, even when the new one is then dropped as a
  // repeat.
  frames_ = sentOfFront_ > 0 ? 1 : 0;
  const char* before = frames_ > 0 ? Frame(0) : (anyOut_ ? lastOut_.data() : nullptr);
  if (before != nullptr && std::equal(frame.begin(), frame.end(), before)) {
    return;
  }
  Push(frame);
}

std::span<const char> FrameBacklog::Pending() const {
  // Stops at the ring's end; frames that wrapped to slot 0 follow once front_ gets there.
  const std::size_t run = std::min(frames_, kCapacity - front_);
  return std::span<const char>(ring_).subspan(front_ * kFrameBytes + sentOfFront_,
                                              run * kFrameBytes - sentOfFront_);
}

void FrameBacklog::Consume(std::size_t count) {
  sentOfFront_ += count;
  // With nothing sent before, a count of 20 finishes one frame and leaves 7 bytes of the next.
  while (frames_ > 0 && sentOfFront_ >= kFrameBytes) {
    std::copy_n(Frame(0), kFrameBytes, lastOut_.begin());
    anyOut_ = true;
    sentOfFront_ -= kFrameBytes;
    front_ = (front_ + 1) % kCapacity;
    --frames_;
  }
  if (frames_ == 0) {
    sentOfFront_ = 0;
  }
}

// lastOut_ survives, so PushReplacing still compares against it.
void FrameBacklog::Clear() {
  front_ = 0;
  frames_ = 0;
  sentOfFront_ = 0;
}

void BackloggedDevice::Write(const TPositionFrame& frame, Queue queue) {
  if (gone_) {
    return;
  }
  Flush();
  // The first flush may have found the device gone.
  if (gone_) {
    return;
  }
  if (queue == Queue::kReplacing) {
    backlog_.PushReplacing(frame);
  } else {
    backlog_.Push(frame);
  }
  Flush();
}

}  // namespace tarvik
