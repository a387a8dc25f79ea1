/*
 * Turns a 13-character frame back into six positions, throwing an Error for the first fault found.
 * Length, terminator and letters are checked in that order, and the arithmetic at the end relies
 * on all three.
 */
#include "cli/frame_decode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/decimal.h"
#include "base/error.h"

namespace tarvik::cli {
namespace {

int LetterValue(char letter) {
  const auto* found = std::find(FrameAlphabet.begin(), FrameAlphabet.end(), letter);
  return found == FrameAlphabet.end() ? -1 : static_cast<int>(found - FrameAlphabet.begin());
}

// A control byte or one beyond ASCII would garble the terminal if printed as it is.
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

Pose DecodeFrame(std::string_view text, int base) {
  if (text.size() != static_cast<std::size_t>(kFrameSize)) {
    throw Error("a frame is " + IntToStr(kFrameSize) + " characters, this one has " +
                IntToStr(static_cast<long long>(text.size())));
  }
  // Needs the length check before it, as back() has no meaning on an empty text.
  if (text.back() != kFrameTerminator) {
    throw Error("a frame ends with '@', this one with " + Shown(text.back()));
  }
  Pose pose{};
  // The bound leaves out the terminator, already checked.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (LetterValue(text[i]) < 0) {
      throw Error("character " + IntToStr(static_cast<long long>(i) + 1) + " is " + Shown(text[i]) +
                  ", not a frame letter (A..Z, a..z)");
    }
  }
  for (std::size_t k = 0; k < pose.size(); ++k) {
    // With base 400, "VI" has the values 21 and 8: 400 + 52 * 21 + 8 = 1500.
    pose[k] = base + 52 * LetterValue(text[2 * k]) + LetterValue(text[2 * k + 1]);
  }
  return pose;
}

}  // namespace tarvik::cli
