/*
 * Carries up to 12 pending letters from one Feed call to the next, so a frame may be split at any
 * point. Each byte fed ends up in a frame, among the bad bytes or still pending, and Finish moves
 * the pending ones to the bad.
 */
#include "sim/frame_decoder.h"

#include <algorithm>

namespace tarvik::sim {

FrameDecoder::FrameDecoder(int base) : base_(base) {}

void FrameDecoder::Feed(std::string_view bytes, std::vector<DecodedFrame>& frames) {
  for (const char c : bytes) {
    if (FrameLetterIndex(c) >= 0) {
      if (pendingCount_ == kFrameLetters) {
        std::shift_left(pending_.begin(), pending_.end(), 1);
        --pendingCount_;
        ++badByteCount_;
      }
      pending_.at(pendingCount_++) = c;
    } else if (c == kFrameTerminator && pendingCount_ == kFrameLetters) {
      CompleteFrame(frames);
    } else {
      // The 1 is for this byte itself: a terminator after five letters adds 6.
      badByteCount_ += pendingCount_ + 1;
      pendingCount_ = 0;
    }
  }
}

std::vector<DecodedFrame> FrameDecoder::Feed(std::string_view bytes) {
  std::vector<DecodedFrame> frames;
  Feed(bytes, frames);
  return frames;
}

void FrameDecoder::Finish() {
  badByteCount_ += pendingCount_;
  pendingCount_ = 0;
}

void FrameDecoder::CompleteFrame(std::vector<DecodedFrame>& frames) {
  DecodedFrame frame;
  frame.letters = pending_;
  std::array<char, kFrameSize> text{};
  std::copy(pending_.begin(), pending_.end(), text.begin());
  // The terminator is not kept in pending_, so it is put back to give DecodeFrame the frame as it
  // was received.
  text.back() = kFrameTerminator;
  frame.positions = DecodeFrame({text.data(), text.size()}, base_);
  pendingCount_ = 0;
  ++frameCount_;
  frames.push_back(frame);
}

std::string DescribeFrame(const DecodedFrame& frame) {
  std::string line;
  line.append(frame.letters.data(), frame.letters.size());
  line += kFrameTerminator;
  line += " ->";
  for (const int position : frame.positions) {
    line += ' ';
    line += std::to_string(position);
  }
  return line;
}

std::string FormatFrameLine(const DecodedFrame& frame) { return "frame " + DescribeFrame(frame); }

}  // namespace tarvik::sim
