#include "panel/playback.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/decimal.h"
#include "base/error.h"

namespace tarvik {
namespace {

constexpr const char* kIntervalKey = "play.interval";
constexpr const char* kStepsKey = "play.steps";
constexpr const char* kLoopKey = "play.loop";

std::optional<int> ReadInt(const SideSettings& side, const char* key, int min, int max) {
  const std::optional<std::string> text = side.Get(key);
  if (!text) {
    return std::nullopt;
  }
  try {
    const int value = StrToInt(*text);
    if (value >= min && value <= max) {
      return value;
    }
  } catch (const Error&) {
    // Not a number: the default stays.
  }
  return std::nullopt;
}

}  // namespace

PlaySettings Bounded(PlaySettings settings) {
  settings.intervalMs =
      std::clamp(settings.intervalMs, PlaySettings::kMinIntervalMs, PlaySettings::kMaxIntervalMs);
  settings.steps = std::clamp(settings.steps, 0, PlaySettings::kMaxSteps);
  return settings;
}

PlaySettings ReadPlaySettings(const SideSettings& side) {
  PlaySettings settings;
  settings.intervalMs =
      ReadInt(side, kIntervalKey, PlaySettings::kMinIntervalMs, PlaySettings::kMaxIntervalMs)
          .value_or(settings.intervalMs);
  settings.steps = ReadInt(side, kStepsKey, 0, PlaySettings::kMaxSteps).value_or(settings.steps);
  settings.loop = ReadInt(side, kLoopKey, 0, 1).value_or(settings.loop ? 1 : 0) == 1;
  return settings;
}

void WritePlaySettings(const PlaySettings& settings, SideSettings& side) {
  side.Set(kIntervalKey, IntToStr(settings.intervalMs));
  side.Set(kStepsKey, IntToStr(settings.steps));
  side.Set(kLoopKey, settings.loop ? "1" : "0");
}

void PlaySchedule::Start(const PlaySettings& settings, int firstLine, int lineCount,
                         Clock::time_point now) {
  settings_ = Bounded(settings);
  lineCount_ = lineCount;
  due_ = Move{firstLine, 0};
  segmentStart_ = now;
  deadline_ = now;
}

PlaySchedule::Clock::time_point PlaySchedule::SliceDue(int slice) const {
  // Nanoseconds: the slices of an interval fall on exact points, and none drifts from the next.
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(settings_.intervalMs));
  return segmentStart_ + interval * slice / (settings_.steps + 1);
}

void PlaySchedule::Advance(Clock::time_point now) {
  if (!deadline_) {
    return;
  }
  const Clock::time_point made = std::max(now, *deadline_);
  if (due_.step == 0) {
    // A line reached: the way to the next one starts here.
    segmentStart_ = *deadline_;
    int next = due_.line + 1;
    if (next >= lineCount_) {
      if (!settings_.loop || lineCount_ == 0) {
        deadline_.reset();
        return;
      }
      next = 0;
    }
    due_ = Move{next, settings_.steps > 0 ? 1 : 0};
  } else if (due_.step < settings_.steps) {
    ++due_.step;
  } else {
    due_.step = 0;
  }
  const int slice = due_.step == 0 ? settings_.steps + 1 : due_.step;
  deadline_ = SliceDue(slice);
  if (made >= *deadline_) {
    // Made so late that the next move would be due at once: the rest of the play moves back by
    // the delay instead. Anything less late keeps the schedule.
    segmentStart_ += made - SliceDue(slice - 1);
    deadline_ = SliceDue(slice);
  }
}

}  // namespace tarvik
