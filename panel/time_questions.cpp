/*
 * Works out the texts for the time dialogs from a choice still being edited, pulling its time into
 * range first, so the length shown is that of the bounded time.
 */
#include "panel/time_questions.h"

#include <algorithm>

#include "base/decimal.h"

namespace tarvik {

std::string PlaySettingsQuestion::LengthText(const PlaySettings& edited) const {
  return MotionLengthText(times.With(Bounded(edited).defaultTimeMs));
}

std::string PoseTimeQuestion::DefaultText() const {
  return "Default time (" + IntToStr(defaultTimeMs) + " ms)";
}

PoseTimeChoice Bounded(PoseTimeChoice choice) {
  if (choice.ms) {
    choice.ms = std::clamp(*choice.ms, 0, kMaxPoseTimeMs);
  }
  return choice;
}

std::string PoseTimeQuestion::LengthText(const PoseTimeChoice& choice) const {
  const long long ms = Bounded(choice).ms.value_or(defaultTimeMs);
  if (choice.allLines || !lineSelected) {
    // Three other lines, one selected and 700 ms give 4 poses and 2800 ms.
    const long long lines = others.lines + (lineSelected ? 1 : 0);
    return MotionLengthText({lines, lines * ms});
  }
  MotionLength length = others.With(defaultTimeMs);
  ++length.poses;
  length.ms += ms;
  return MotionLengthText(length);
}

}  // namespace tarvik
