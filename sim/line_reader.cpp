/*
 * Ties the read notifier to ReadNow, which decodes one batch of bytes and passes its frames to the
 * sink in a single call.
 */
#include "sim/line_reader.h"

#include <utility>

namespace tarvik::sim {

LineReader::LineReader(PtyLink& link, FrameDecoder& decoder, FrameSink sink)
    : link_(link),
      decoder_(decoder),
      sink_(std::move(sink)),
      notifier_(link.MasterFd(), QSocketNotifier::Read) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { ReadNow(); });
}

void LineReader::SetPaused(bool paused) {
  paused_ = paused;
  notifier_.setEnabled(!paused);
}

void LineReader::ReadNow() {
  const std::string bytes = link_.ReadAvailable();
  if (bytes.empty()) {
    return;
  }
  std::vector<DecodedFrame> frames;
  decoder_.Feed(bytes, frames);
  // Bytes that complete no frame still reach the sink, as an empty list.
  sink_(frames);
}

}  // namespace tarvik::sim
