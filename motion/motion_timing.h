#pragma once
// The frames of one timed move from pose to pose, the same for every player of a list: how many,
// when each is due and what each holds.

#include <chrono>

#include "link/frame.h"
#include "motion/easing.h"

namespace tarvik {

// A frame on the line: 13 bytes of 10 bits each (start bit, 8 data bits, stop bit).
inline constexpr int kFrameBits = kFrameSize * 10;
// The closest two frames ever go, whatever the speed: finer steps move no hobby servo more
// smoothly and would only keep a window busy redrawing.
inline constexpr std::chrono::milliseconds kMinFrameGap{10};
// The speed a move is timed for when the line's is not known (0 or below keeps the device's own).
inline constexpr int kUnknownLineBaud = 9600;

// The shortest gap between two frames at `baud`: the time the line takes to carry one, rounded up
// to the millisecond, and never less than kMinFrameGap. 14 ms at 9600 baud (13.54 carried).
// Whole milliseconds keep every due time a whole millisecond, as the board's millis() counts,
// and frames due a whole gap or more apart are never due closer than the line carries them.
std::chrono::milliseconds FrameGap(int baud);

// When the frames of one move are due, counted from the move's start.
struct MoveTiming {
  std::chrono::milliseconds time{};  // the whole move; its last frame is due at its end
  int frames = 1;                    // at least one: the last holds the target pose

  // Frame 1..frames: evenly spaced, the last at `time`, rounded down to the millisecond.
  [[nodiscard]] std::chrono::milliseconds Due(int frame) const { return time * frame / frames; }

  friend bool operator==(const MoveTiming&, const MoveTiming&) = default;
};

// A move of `timeMs` at `baud`. Without in-between frames, one frame, the target, at the move's
// end; with them, as many frames as fit evenly into the time no closer than FrameGap(baud). A
// move shorter than FrameGap (0 ms: at once) takes FrameGap, so that no two frames of a play ever
// go closer than the line carries them. A negative time counts as 0.
MoveTiming TimeMove(int timeMs, int baud, bool inBetween);

// Frame `frame` (1..frames) of a move of `frames` from `from` to `to`: each joint at
// from + (to - from) * e(frame / frames) for the easing curve e in the fixed point of
// motion/easing.h, the distance rounded to the nearest integer with halves away from zero; frame
// `frames` is `to` exactly. Each frame is worked out from the nearer end of the move, so a move
// and its reverse pass through the same positions.
Pose MovePose(const Pose& from, const Pose& to, int frame, int frames, Easing easing);

}  // namespace tarvik
