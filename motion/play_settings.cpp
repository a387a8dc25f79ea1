#include "motion/play_settings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "base/decimal.h"

namespace tarvik {
namespace {

constexpr const char* kIntervalKey = "play.interval";
constexpr const char* kStepsKey = "play.steps";
constexpr const char* kEasingKey = "play.easing";
constexpr const char* kLoopKey = "play.loop";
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
  settings.defaultTimeMs =
      side.GetInt(kIntervalKey, PlaySettings::kMinDefaultTimeMs, PlaySettings::kMaxDefaultTimeMs)
          .value_or(settings.defaultTimeMs);
  if (const std::optional<int> steps = side.GetInt(kStepsKey, 0, std::numeric_limits<int>::max())) {
    settings.inBetween = *steps > 0;
  }
  if (const std::optional<std::string> easing = side.Get(kEasingKey)) {
    settings.easing = EasingNamed(*easing).value_or(settings.easing);
  }
  settings.loop = side.GetInt(kLoopKey, 0, 1).value_or(settings.loop ? 1 : 0) == 1;
  return settings;
}

void WritePlaySettings(const PlaySettings& settings, SideSettings& side) {
  side.Set(kIntervalKey, IntToStr(settings.defaultTimeMs));
  int steps = 0;
  if (settings.inBetween) {
    steps = side.GetInt(kStepsKey, 1, kOlderMaxSteps).value_or(PlaySettings::kOnSteps);
  }
  side.Set(kStepsKey, IntToStr(steps));
  side.Set(kEasingKey, EasingName(settings.easing));
  side.Set(kLoopKey, settings.loop ? "1" : "0");
}

int PoseTimeMs(std::string_view line, const PlaySettings& settings) {
  return ReadPoseTime(line).Ms().value_or(settings.defaultTimeMs);
}

}  // namespace tarvik
