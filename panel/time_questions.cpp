/*
 * Fills the two time dialogs from a question, reads their fields back as an answer, and words the
 * motion length that answer would give. Each form holds only a reference to its question, so the
 * question must outlive the form. Text builds the answer afresh with Chosen whenever the length
 * note is asked for, so the note follows the fields with nothing cached.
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

// An empty time stays empty, because it stands for the default; only a set one is clamped, so -5
// becomes 0.
PoseTimeChoice Bounded(PoseTimeChoice choice) {
  if (choice.ms) {
    choice.ms = std::clamp(*choice.ms, 0, kMaxPoseTimeMs);
  }
  return choice;
}

std::string PoseTimeQuestion::LengthText(const PoseTimeChoice& choice) const {
  const long long ms = Bounded(choice).ms.value_or(defaultTimeMs);
  // One time for the whole list: with 3 other lines, 1 chosen and 200 ms, this gives 4 poses and
  // 800 ms. With no line selected, chosen is left out of the count.
  if (choice.allLines || !lineSelected) {
    const long long lines = others.lines + (lineSelected ? chosen : 0);
    return MotionLengthText({lines, lines * ms});
  }
  // The other lines keep their own length, and only the chosen ones are added at the new time.
  MotionLength length = others.With(defaultTimeMs);
  length.poses += chosen;
  length.ms += chosen * ms;
  return MotionLengthText(length);
}

PlaySettingsForm::PlaySettingsForm(const PlaySettingsQuestion& question)
    : DialogForm(kPlaySettingsDialog), question_(question) {
  const PlaySettings& current = question.current;
  SetValue("PlayDefaultTime", current.defaultTimeMs);
  SetValue("PlayInBetween", current.inBetween ? 1 : 0);
  SetValue("PlayEasing", EasingEntry(current.easing));
  SetValue("PlayLoop", current.loop ? 1 : 0);
}

PlaySettings PlaySettingsForm::Chosen() const {
  PlaySettings settings;
  settings.defaultTimeMs = Value("PlayDefaultTime");
  settings.inBetween = Value("PlayInBetween") != 0;
  settings.easing = EasingOfEntry(Value("PlayEasing"));
  settings.loop = Value("PlayLoop") != 0;
  return settings;
}

std::string PlaySettingsForm::Text(std::size_t field) const {
  if (Field(field).name == "PlayLength") {
    return question_.LengthText(Chosen());
  }
  return DialogForm::Text(field);
}

PoseTimeForm::PoseTimeForm(const PoseTimeQuestion& question)
    : DialogForm(kPoseTimeDialog), question_(question) {
  // Without a time of its own the line shows the default, so clearing the default box starts from
  // that number.
  SetValue("PoseTimeMs", question.current.ms.value_or(question.defaultTimeMs));
  SetValue("PoseTimeDefault", question.current.ms ? 0 : 1);
  SetValue("PoseTimeAllLines", question.current.allLines ? 1 : 0);
  // With no line selected, every line is what there is to set.
  if (!question.lineSelected) {
    Fix("PoseTimeAllLines");
  }
}

PoseTimeChoice PoseTimeForm::Chosen() const {
  PoseTimeChoice choice;
  // The number field is filled even while the default box is checked, so it counts only when that
  // box is clear.
  if (Value("PoseTimeDefault") == 0) {
    choice.ms = Value("PoseTimeMs");
  }
  choice.allLines = Value("PoseTimeAllLines") != 0;
  return choice;
}

std::string PoseTimeForm::Text(std::size_t field) const {
  const std::string_view name = Field(field).name;
  if (name == "PoseTimeDefault") {
    // The "&" makes D the access key, as in "&Default time (500 ms)".
    return "&" + question_.DefaultText();
  }
  if (name == "PoseTimeLength") {
    return question_.LengthText(Chosen());
  }
  return DialogForm::Text(field);
}

}  // namespace tarvik
