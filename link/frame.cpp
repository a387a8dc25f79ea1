/*
 * Turns six joint positions into a thirteen-character frame and reads such text back. Encoding
 * accepts any positions and clamps each offset, so a pose outside the range does not survive the
 * round trip. Decoding checks length, terminator and letters in that order and throws before it
 * computes a joint. Both directions rest on FrameAlphabet: encoding indexes it, decoding uses a
 * reverse table built from it at compile time.
 */
#include "link/frame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "base/decimal.h"
#include "base/error.h"

namespace tarvik {
namespace {

constexpr int kRadix = static_cast<int>(FrameAlphabet.size());
// Ties the clamp limit to the alphabet: a larger limit would let the high digit index past the
// last letter.
static_assert(kRadix * kRadix - 1 == kMaxFrameOffset);

constexpr std::array<signed char, 256> MakeLetterTable() {
  std::array<signed char, 256> table{};
  // Zero cannot mean "no letter", because it is the index of 'A'.
  table.fill(-1);
  for (int i = 0; i < kRadix; ++i) {
    table.at(static_cast<unsigned char>(FrameAlphabet.at(i))) = static_cast<signed char>(i);
  }
  return table;
}

constexpr std::array<signed char, 256> kLetterTable = MakeLetterTable();

void PutJoint(TPositionFrame& frame, std::size_t joint, int position, int base) {
  // Widened so that extreme positions and bases cannot overflow before the clamp.
  const long long offset = static_cast<long long>(position) - base;
  const int clamped = static_cast<int>(std::clamp<long long>(offset, 0, kMaxFrameOffset));
  // High digit first: an offset of 1500 gives 28 and 44, since 28 * 52 + 44 = 1500, and is written
  // "cs".
  frame[2 * joint] = FrameAlphabet[static_cast<std::size_t>(clamped / kRadix)];
  frame[2 * joint + 1] = FrameAlphabet[static_cast<std::size_t>(clamped % kRadix)];
}

// A control byte or one beyond ASCII would garble a terminal if shown as it is.
std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f) {
    return std::string("'") + c + "'";
  }
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%02X", byte);
  return hex.data();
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

// Where char is signed, a byte above 0x7F would be negative; the cast keeps the index within
// 0..255.
int FrameLetterIndex(char c) { return kLetterTable.at(static_cast<unsigned char>(c)); }

Pose DecodeFrame(std::string_view text, int base) {
  if (text.size() != static_cast<std::size_t>(kFrameSize)) {
    throw Error("a frame is " + IntToStr(kFrameSize) + " characters, this one has " +
                IntToStr(static_cast<long long>(text.size())));
  }
  // The length check above guarantees that back() has a character to read.
  if (text.back() != kFrameTerminator) {
    throw Error("a frame ends with '@', this one with " + Shown(text.back()));
  }
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (FrameLetterIndex(text[i]) < 0) {
      throw Error("character " + IntToStr(static_cast<long long>(i) + 1) + " is " + Shown(text[i]) +
                  ", not a frame letter (A..Z, a..z)");
    }
  }
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    pose.at(k) = base + kRadix * FrameLetterIndex(text[2 * k]) + FrameLetterIndex(text[2 * k + 1]);
  }
  return pose;
}

}  // namespace tarvik
