#pragma once
// How a pose list is played, kept in "config.txt" (the play.* rows of motion/config_keys.h) so
// that the window and the command line play a model alike.
//
// Older copies read "play.steps" as the number of in-between poses per move, so a count that was
// there is kept while the frames stay on, and kOnSteps is written when they are turned on; they
// ignore "play.easing". Without "play.steps" (a new folder) in-between frames are on, so that a
// first Play is smooth.

#include "motion/config_keys.h"
#include "motion/easing.h"
#include "store/side_settings.h"

namespace tarvik {

struct PlaySettings {
  static constexpr int kMinDefaultTimeMs = NumberKey("play.interval").row->min;
  static constexpr int kMaxDefaultTimeMs = NumberKey("play.interval").row->max;
  // What "play.steps" holds for older copies when in-between frames are turned on.
  static constexpr int kOnSteps = 4;

  // The time into a pose whose line has none.
  int defaultTimeMs = NumberKey("play.interval").row->fallback.value_or(0);
  // Frames on the way to each pose, spaced as the line carries them.
  bool inBetween = NumberKey("play.steps").row->fallback.value_or(0) > 0;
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
