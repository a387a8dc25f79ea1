#pragma once
// The position frame: six joint positions as two base-52 letters each, then "@".

#include <array>
#include <string_view>

#include "base/joints.h"

namespace tarvik {

inline constexpr int kFrameSize = 13;
inline constexpr char kFrameTerminator = '@';
// The largest offset above the base that two letters can carry (52 * 52 - 1).
inline constexpr int kMaxFrameOffset = 2703;

using TPositionFrame = std::array<char, kFrameSize>;
using Pose = std::array<int, kJointCount>;

// The 52 digit letters, index 0 first; a table, not a string: it has no terminator.
inline constexpr std::array<char, 52> FrameAlphabet = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
    'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
    'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

// Each position's offset above `base` is clamped into 0..2703, so every frame is twelve letters
// of FrameAlphabet and the terminator whatever the positions are. Pure.
TPositionFrame BuildFrame(const Pose& positions, int base);
TPositionFrame BuildFrame(int p1, int p2, int p3, int p4, int p5, int p6, int base);

std::string_view FrameText(const TPositionFrame& frame);

// Index of `c` in FrameAlphabet, or -1 when it is not one of its letters.
int FrameLetterIndex(char c);

// Reads a frame back: each joint is base + 52 * high + low. Throws Error saying what is wrong when
// `text` is not exactly twelve letters of FrameAlphabet followed by the terminator.
Pose DecodeFrame(std::string_view text, int base);

}  // namespace tarvik
