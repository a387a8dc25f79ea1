#pragma once
// What the "Play Settings..." and "Pose Time..." dialogs offer and give back, the same in every
// window: each window only draws the controls and asks these for the texts that follow what the
// user types, such as the motion's length "N poses, T s".

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "motion/motion_length.h"
#include "motion/play_settings.h"

namespace tarvik {

// The two dialogs' captions, as every window shows them.
struct TimeCaptions {
  static constexpr std::string_view kDefaultTime = "Default time";
  static constexpr std::string_view kInBetween = "In-between frames";
  static constexpr std::string_view kEasing = "Easing";
  static constexpr std::array<std::string_view, 2> kEasings = {"Linear", "Ease in and out"};
  static constexpr std::string_view kLoop = "Loop";
  static constexpr std::string_view kPoseTime = "Time into the pose";
  static constexpr std::string_view kAllLines = "All lines";
  static constexpr std::string_view kMs = "ms";
};

// The entry of TimeCaptions::kEasings that names `easing`, and the easing of entry `index`.
inline int EasingEntry(Easing easing) { return easing == Easing::kEaseInOut ? 1 : 0; }
inline Easing EasingOfEntry(int index) { return index == 1 ? Easing::kEaseInOut : Easing::kLinear; }

struct PlaySettingsQuestion {
  PlaySettings current;
  ListTimes times;  // the list's, for the length

  // The whole list's length with `edited` as the settings.
  [[nodiscard]] std::string LengthText(const PlaySettings& edited) const;
};

// The "Pose Time..." dialog's answer.
struct PoseTimeChoice {
  std::optional<int> ms;  // nothing: the line takes the default time
  bool allLines = false;  // "All lines": every line's time, not only the selected one's

  friend bool operator==(const PoseTimeChoice&, const PoseTimeChoice&) = default;
};

// A time outside 0..kMaxPoseTimeMs pulled into it.
PoseTimeChoice Bounded(PoseTimeChoice choice);

struct PoseTimeQuestion {
  // The selected line's own time, "All lines" unchecked; with no line selected, "All lines"
  // comes checked and stays so.
  PoseTimeChoice current;
  bool lineSelected = true;
  int defaultTimeMs = 500;
  ListTimes others;  // every line's times but the selected line's

  // "Default time (500 ms)": the caption of the choice to take the default.
  [[nodiscard]] std::string DefaultText() const;
  // The whole list's length as it would be with `choice`.
  [[nodiscard]] std::string LengthText(const PoseTimeChoice& choice) const;
};

}  // namespace tarvik
