/*
 * Turns the panel's numbers and field texts into tooltips. The free functions build one text each
 * from their arguments alone, and TForm1::RefreshHints feeds them what the controls hold now and
 * sets the results. The lower limit's previous tooltip is its memory of which notice was already
 * raised.
 */
#include "panel/hints.h"

#include <cstddef>
#include <string>
#include <utility>

#include "base/decimal.h"
#include "base/error.h"
#include "panel/main.h"

namespace tarvik {

std::string SliderHint(int min, int max) { return IntToStr(min) + ".." + IntToStr(max); }

std::string LowerLimitHint(std::string_view fieldText, int base) {
  std::string hint(kLimitHint);
  int typed = base;
  try {
    typed = StrToInt(fieldText);
  } catch (const Error&) {
    // Not a number yet: leaving the field will put the limit back.
    return hint;
  }
  // With base 400, typing 500 adds the sentence, and typing 400 again brings back the bare range.
  if (typed != base) {
    hint += ". The frame's base becomes " + IntToStr(typed) +
            " at the next start: the robot's controller must then read frames with base " +
            IntToStr(typed) + ".";
  }
  return hint;
}

std::optional<std::string> BeyondRangeHint(std::string_view fieldText, int min, int max, int sent) {
  const std::optional<int> typed = TryStrToInt(fieldText);
  // Both ends count as inside: for 400..2800, 2800 gives nothing and 2801 gives the text.
  if (!typed || (*typed >= min && *typed <= max)) {
    return std::nullopt;
  }
  return IntToStr(*typed) + " is outside " + SliderHint(min, max) +
         ", the slider's range: kept as typed; Record stores it, the robot is sent the slider's " +
         IntToStr(sent);
}

std::string PortHint(int base) {
  return "Frames are sent with base " + IntToStr(base) + ", the lower limit at start";
}

void TForm1::RefreshHints() {
  for (JointRow& row : joints_) {
    const Slider& slider = row.TrackBar;
    row.TrackBar.SetHint(SliderHint(slider.Min(), slider.Max()));
    std::optional<std::string> beyond =
        BeyondRangeHint(row.Value.Text(), slider.Min(), slider.Max(), slider.Position());
    row.Value.SetMarked(beyond.has_value());
    row.Value.SetHint(std::move(beyond).value_or(""));
  }
  std::string lower = LowerLimitHint(Edit15.Text(), startLowerLimit_);
  // Must come before SetHint replaces the old text: comparing with it raises a notice once for
  // each new number, not again after every event.
  if (calibration_ && lower != Edit15.Hint() && lower != kLimitHint) {
    notice_ = Notice{std::string(Edit15.Name()), lower};
  }
  Edit15.SetHint(std::move(lower));
  Edit7.SetHint(PortHint(startLowerLimit_));
}

}  // namespace tarvik
