// The virtual robot's frame decoder on any byte stream, cut into reads wherever the input says.
// The same bytes fed whole and one at a time must decode the same; every frame must be twelve
// alphabet letters whose positions lie in base..base+2703; frames and bad bytes account for every
// byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "link/frame.h"
#include "sim/frame_decoder.h"

namespace {

using tarvik::fuzz::Require;
using tarvik::sim::DecodedFrame;
using tarvik::sim::FrameDecoder;

void CheckFrame(const DecodedFrame& frame, int base) {
  for (std::size_t joint = 0; joint < frame.positions.size(); ++joint) {
    const int high = tarvik::FrameLetterIndex(frame.letters.at(2 * joint));
    const int low = tarvik::FrameLetterIndex(frame.letters.at(2 * joint + 1));
    Require(high >= 0 && low >= 0, "a frame holds only alphabet letters");
    const int position = frame.positions.at(joint);
    Require(position >= base && position <= base + tarvik::kMaxFrameOffset,
            "a position lies in base..base+2703");
    Require(position == base + 52 * high + low, "a position is what its letters say");
  }
}

void CheckAccount(const FrameDecoder& decoder, std::size_t fed) {
  Require(decoder.PendingCount() <= tarvik::sim::kFrameLetters, "at most twelve letters wait");
  Require(
      decoder.FrameCount() * tarvik::kFrameSize + decoder.BadByteCount() + decoder.PendingCount() ==
          fed,
      "frames, bad bytes and waiting letters account for every byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The base is the stored lower limit, a 16-bit value.
  const int base = input.ConsumeIntegral<std::uint16_t>();

  // Reads of the sizes the input chooses; their bytes come from the front, the sizes from the back.
  FrameDecoder chunked(base);
  std::vector<DecodedFrame> frames;
  std::string stream;
  while (input.remaining_bytes() > 0) {
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 40);
    const std::string read = input.ConsumeBytesAsString(length);
    const std::size_t before = frames.size();
    chunked.Feed(read, frames);
    stream += read;
    Require(chunked.FrameCount() == frames.size(), "the count matches the frames yielded");
    CheckAccount(chunked, stream.size());
    for (std::size_t i = before; i < frames.size(); ++i) {
      CheckFrame(frames[i], base);
    }
  }

  FrameDecoder whole(base);
  Require(whole.Feed(stream) == frames, "one read decodes as the cut reads do");
  Require(whole.BadByteCount() == chunked.BadByteCount(), "one read finds the same bad bytes");
  Require(whole.PendingCount() == chunked.PendingCount(), "one read leaves the same letters");

  FrameDecoder byByte(base);
  std::vector<DecodedFrame> byteFrames;
  for (const char c : stream) {
    byByte.Feed(std::string_view(&c, 1), byteFrames);
  }
  Require(byteFrames == frames, "single bytes decode as the cut reads do");

  chunked.Finish();
  Require(chunked.PendingCount() == 0, "nothing waits after the end");
  CheckAccount(chunked, stream.size());
  return 0;
}
