#include "sim/frame_decoder.h"

#include <algorithm>

namespace tarvik::sim {
namespace {

constexpr int kRadix = 52;

constexpr std::array<signed char, 256> MakeLetterTable() {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (int i = 0; i < kRadix; ++i) {
    table.at(static_cast<unsigned char>(FrameAlphabet.at(i))) = static_cast<signed char>(i);
  }
  return table;
}

constexpr std::array<signed char, 256> kLetterTable = MakeLetterTable();

}  // namespace

int LetterIndex(char c) { return kLetterTable.at(static_cast<unsigned char>(c)); }

FrameDecoder::FrameDecoder(int base) : base_(base) {}

void FrameDecoder::Feed(std::string_view bytes, std::vector<DecodedFrame>& frames) {
  for (const char c : bytes) {
    if (LetterIndex(c) >= 0) {
      if (pendingCount_ == kFrameLetters) {
        std::shift_left(pending_.begin(), pending_.end(), 1);
        --pendingCount_;
        ++badByteCount_;
      }
      pending_.at(pendingCount_++) = c;
    } else if (c == kFrameTerminator && pendingCount_ == kFrameLetters) {
      CompleteFrame(frames);
    } else {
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
  for (std::size_t joint = 0; joint < frame.positions.size(); ++joint) {
    const int high = LetterIndex(pending_.at(2 * joint));
    const int low = LetterIndex(pending_.at(2 * joint + 1));
    frame.positions.at(joint) = base_ + kRadix * high + low;
  }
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
