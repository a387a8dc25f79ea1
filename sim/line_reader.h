#pragma once
// Reads the line from the Qt event loop: whenever the pseudo-terminal has bytes, they go through
// the decoder and the frames they complete go to the sink.

#include <QSocketNotifier>
#include <functional>
#include <vector>

#include "sim/frame_decoder.h"
#include "sim/pty_link.h"

namespace tarvik::sim {

class LineReader {
 public:
  using FrameSink = std::function<void(const std::vector<DecodedFrame>&)>;

  LineReader(PtyLink& link, FrameDecoder& decoder, FrameSink sink);

  // While paused nothing is read, so the controller's writes back up on its side of the line.
  void SetPaused(bool paused);
  [[nodiscard]] bool Paused() const { return paused_; }

  // Takes whatever is waiting now, as the notifier would.
  void ReadNow();

 private:
  PtyLink& link_;
  FrameDecoder& decoder_;
  FrameSink sink_;
  QSocketNotifier notifier_;
  bool paused_ = false;
};

}  // namespace tarvik::sim
