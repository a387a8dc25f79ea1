#pragma once
// The tooltips of the panel's controls, as both windows show them. The panel keeps each control's
// Hint up to date after every event (TForm1::RefreshHints); a window only draws it.

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// The two limit fields' range.
inline constexpr std::string_view kLimitHint = "0..3000";
inline constexpr std::string_view kMinHint =
    "Min: the slider's lowest position becomes where it stands";
inline constexpr std::string_view kMaxHint =
    "Max: the slider's highest position becomes where it stands";
inline constexpr std::string_view kDefHint =
    "Def: where the slider stands becomes this joint's place in the default pose";
inline constexpr std::string_view kResHint =
    "Res: the slider's range back to the two limits, and its position and default to the middle";

// A slider's range, "400..2800".
[[nodiscard]] std::string SliderHint(int min, int max);
// The lower limit field's range, and once the field holds another number than the frame's base
// in use, what that does at the next start.
[[nodiscard]] std::string LowerLimitHint(std::string_view fieldText, int base);
// A value field's tooltip while its number lies outside its slider's range min..max, where the
// slider stands at `sent`: the number stays as typed, Record stores it, the robot gets `sent`.
// Nothing while the field holds no number or one in range: the field is then drawn as usual.
[[nodiscard]] std::optional<std::string> BeyondRangeHint(std::string_view fieldText, int min,
                                                         int max, int sent);

// The port field names the frame's base in use.
[[nodiscard]] std::string PortHint(int base);

}  // namespace tarvik
