#pragma once
// Frames the device has not taken yet, oldest first, held in a fixed ring so that a stalled line
// costs neither memory growth nor allocation.

#include <array>
#include <cstddef>
#include <span>

#include "link/frame.h"
#include "link/port_device.h"
#include "link/port_unit.h"

namespace tarvik {

class FrameBacklog {
 public:
  static constexpr std::size_t kCapacity = PortUnit::kBacklogFrames;

  // When full, the oldest frame not yet begun on the line makes room; a frame of which some bytes
  // have gone out is always finished, or the receiver would lose its place in the stream. A frame
  // that would then follow its own equal on the line goes too, as the send rule never repeats one.
  void Push(const TPositionFrame& frame);
  // For a sender whose newest frame makes the waiting ones stale: every frame not begun on the
  // line gives way to this one, which itself goes only if it differs from the frame before it.
  void PushReplacing(const TPositionFrame& frame);

  // The unsent bytes that lie in one piece from the front: hand them to one write call.
  [[nodiscard]] std::span<const char> Pending() const;
  // `count` bytes of Pending() reached the device.
  void Consume(std::size_t count);
  void Clear();

  [[nodiscard]] bool Empty() const { return frames_ == 0; }
  [[nodiscard]] std::size_t Bytes() const { return frames_ * kFrameSize - sentOfFront_; }

 private:
  static_assert(kCapacity >= 3, "a partly sent front frame needs two more slots to drop");
  static constexpr std::size_t kFrameBytes = kFrameSize;

  void DropOldestUnsent();
  [[nodiscard]] const char* Frame(std::size_t index) const;

  std::array<char, kCapacity * kFrameBytes> ring_{};
  // The last frame that went out whole, once one has.
  std::array<char, kFrameBytes> lastOut_{};
  bool anyOut_ = false;
  std::size_t front_ = 0;  // slot index of the oldest frame
  std::size_t frames_ = 0;
  std::size_t sentOfFront_ = 0;
};

// A device whose frames wait in a FrameBacklog until it takes them: the writing every platform's
// device does alike. Each brings its own Flush, which hands the backlog to the system.
class BackloggedDevice : public PortDevice {
 public:
  // Whatever waits goes first, and making room now spares a frame from being dropped; then the
  // frame joins the backlog as `queue` says, and as much goes out as the device takes now.
  void Write(const TPositionFrame& frame, Queue queue) final;
  [[nodiscard]] bool Gone() const final { return gone_; }
  [[nodiscard]] unsigned long long BytesTaken() const final { return taken_; }

 protected:
  [[nodiscard]] FrameBacklog& Backlog() { return backlog_; }
  [[nodiscard]] const FrameBacklog& Backlog() const { return backlog_; }
  // `count` more bytes reached the device.
  void Took(std::size_t count) { taken_ += count; }
  // The device went away (unplugged, driver stopped): nothing more is tried on it, and what
  // waited is given up.
  void Lost() {
    gone_ = true;
    backlog_.Clear();
  }

 private:
  FrameBacklog backlog_;
  bool gone_ = false;
  unsigned long long taken_ = 0;
};

}  // namespace tarvik
