/*
 * Carries play settings between a SideSettings store and a PlaySettings value, and settles the
 * time of a single pose line. Reading reduces the stored step count to on or off, so writing looks
 * the count up again in the store it is about to change.
 */
#include "motion/play_settings.h"

#include <algorithm>
#include <optional>

#include "motion/config_keys.h"

namespace tarvik {
namespace {

constexpr NumberKey kIntervalKey{"play.interval"};
constexpr NumberKey kStepsKey{"play.steps"};
constexpr ChoiceKey kEasingKey{"play.easing"};
constexpr FlagKey kLoopKey{"play.loop"};
// The most in-between poses older copies take from "play.steps".
constexpr int kOlderMaxSteps = 100;

}  // namespace

PlaySettings Bounded(PlaySettings settings) {
  settings.defaultTimeMs = std::clamp(settings.defaultTimeMs, PlaySettings::kMinDefaultTimeMs,
                                      PlaySettings::kMaxDefaultTimeMs);
  return settings;
}

PlaySettings ReadPlaySettings(const SideSettings& side) {
  PlaySettings settings;
  settings.defaultTimeMs = Read(side, kIntervalKey);
  settings.inBetween = Read(side, kStepsKey) > 0;
  // A name EasingNamed does not know leaves the easing linear.
  settings.easing = EasingNamed(Read(side, kEasingKey)).value_or(settings.easing);
  settings.loop = Read(side, kLoopKey);
  return settings;
}

void WritePlaySettings(const PlaySettings& settings, SideSettings& side) {
  Write(side, kIntervalKey, settings.defaultTimeMs);
  int steps = 0;
  if (settings.inBetween) {
    // Looked up before the key is overwritten below: a stored 12 stays 12, a missing count or 0
    // becomes 4.
    const std::optional<int> older = Find(side, kStepsKey);
    steps = older && *older <= kOlderMaxSteps && *older > 0 ? *older : PlaySettings::kOnSteps;
  }
  Write(side, kStepsKey, steps);
  Write(side, kEasingKey, EasingName(settings.easing));
  Write(side, kLoopKey, settings.loop);
}

int PoseTimeMs(std::string_view line, const PlaySettings& settings) {
  // Only an absent time falls back, so a line's own 0 stays 0.
  return ReadPoseTime(line).Ms().value_or(settings.defaultTimeMs);
}

}  // namespace tarvik
