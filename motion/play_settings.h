#pragma once
// How a pose list is played, kept in "config.txt" so that the window and the command line play a
// model alike.
//
// The keys, as older copies read them too:
//   play.interval  the default time in ms, taken by a line without a time of its own
//   play.steps     in-between frames: 0 off, any count above 0 on. Older copies read the count as
//                  the number of in-between poses per move, so a count that was there is kept
//                  while they stay on, and kOnSteps is written when they are turned on.
//   play.easing    "linear" or "ease-in-out" (motion/easing.h); older copies ignore it
//   play.loop      1: after the last line, on from the first

#include "motion/easing.h"
#include "store/pose_time.h"
#include "store/side_settings.h"

namespace tarvik {

struct PlaySettings {
  static constexpr int kMinDefaultTimeMs = 0;
  static constexpr int kMaxDefaultTimeMs = kMaxPoseTimeMs;
  // What "play.steps" holds for older copies when in-between frames are turned on.
  static constexpr int kOnSteps = 4;

  int defaultTimeMs = 500;  // the time into a pose whose line has none
  bool inBetween = false;   // frames on the way to each pose, spaced as the line carries them
  Easing easing = Easing::kLinear;
  bool loop = false;  // after the last line, on from the first

  friend bool operator==(const PlaySettings&, const PlaySettings&) = default;
};

// A default time outside its range is pulled into it.
PlaySettings Bounded(PlaySettings settings);
// A key that is missing or does not hold a value in range keeps its default.
PlaySettings ReadPlaySettings(const SideSettings& side);
void WritePlaySettings(const PlaySettings& settings, SideSettings& side);

// The time into the pose of `line`: its own when it holds a valid one, else the default.
int PoseTimeMs(std::string_view line, const PlaySettings& settings);

}  // namespace tarvik
