#pragma once
// What the "Play Settings..." and "Pose Time..." dialogs offer and give back, the same in every
// window: their fields (panel/dialog.h), and the forms that fill them from a question, write the
// texts that follow what the user types, such as the motion's length "N poses, T s", and read
// the answer back. Each window only draws the fields.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "motion/motion_length.h"
#include "motion/play_settings.h"
#include "panel/dialog.h"

namespace tarvik {

// The two dialogs' captions, as every window shows them; the letter after "&" is the label's
// access key (Alt and the letter), each one of its dialog's alone.
struct TimeCaptions {
  static constexpr std::string_view kDefaultTime = "&Default time";
  static constexpr std::string_view kInBetween = "&In-between frames";
  static constexpr std::string_view kEasing = "&Easing";
  static constexpr std::array<std::string_view, 2> kEasings = {"Linear", "Ease in and out"};
  static constexpr std::string_view kLoop = "&Loop";
  static constexpr std::string_view kPoseTime = "&Time into the pose";
  static constexpr std::string_view kAllLines = "&All lines";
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
  ListTimes others;      // every line's times but the selected line's (or the range's)
  long long chosen = 1;  // the lines the time is for: the selected one, or a range's

  // "Default time (500 ms)": the choice to take the default, which its caption names.
  [[nodiscard]] std::string DefaultText() const;
  // The whole list's length as it would be with `choice`.
  [[nodiscard]] std::string LengthText(const PoseTimeChoice& choice) const;
};

inline constexpr DialogField kPlaySettingsFields[] = {
    {.kind = FieldKind::kNumber,
     .id = 101,
     .name = "PlayDefaultTime",
     .caption = TimeCaptions::kDefaultTime,
     .unit = TimeCaptions::kMs,
     .min = PlaySettings::kMinDefaultTimeMs,
     .max = PlaySettings::kMaxDefaultTimeMs},
    {.kind = FieldKind::kCheck,
     .id = 102,
     .name = "PlayInBetween",
     .caption = TimeCaptions::kInBetween},
    // Easing shapes the in-between frames only.
    {.kind = FieldKind::kChoice,
     .id = 104,
     .name = "PlayEasing",
     .caption = TimeCaptions::kEasing,
     .choices = TimeCaptions::kEasings,
     .onlyWith = "PlayInBetween"},
    {.kind = FieldKind::kCheck, .id = 103, .name = "PlayLoop", .caption = TimeCaptions::kLoop},
    {.kind = FieldKind::kNote, .id = 105, .name = "PlayLength"},
};
inline constexpr DialogDescription kPlaySettingsDialog{"PlaySettingsDialog", "Play Settings",
                                                       kPlaySettingsFields};

inline constexpr DialogField kPoseTimeFields[] = {
    {.kind = FieldKind::kNumber,
     .id = 201,
     .name = "PoseTimeMs",
     .caption = TimeCaptions::kPoseTime,
     .unit = TimeCaptions::kMs,
     .min = 0,
     .max = kMaxPoseTimeMs,
     .onlyWithout = "PoseTimeDefault"},
    // Its caption names the default time: PoseTimeQuestion::DefaultText.
    {.kind = FieldKind::kCheck, .id = 202, .name = "PoseTimeDefault"},
    {.kind = FieldKind::kCheck,
     .id = 203,
     .name = "PoseTimeAllLines",
     .caption = TimeCaptions::kAllLines},
    {.kind = FieldKind::kNote, .id = 204, .name = "PoseTimeLength"},
};
inline constexpr DialogDescription kPoseTimeDialog{"PoseTimeDialog", "Pose Time", kPoseTimeFields};

// The Play Settings dialog filled from `question`.
class PlaySettingsForm final : public DialogForm {
 public:
  explicit PlaySettingsForm(const PlaySettingsQuestion& question);
  // What the fields hold now, the default time within its range.
  [[nodiscard]] PlaySettings Chosen() const;
  [[nodiscard]] std::string Text(std::size_t field) const override;

 private:
  const PlaySettingsQuestion& question_;
};

// The Pose Time dialog filled from `question`.
class PoseTimeForm final : public DialogForm {
 public:
  explicit PoseTimeForm(const PoseTimeQuestion& question);
  [[nodiscard]] PoseTimeChoice Chosen() const;
  [[nodiscard]] std::string Text(std::size_t field) const override;

 private:
  const PoseTimeQuestion& question_;
};

}  // namespace tarvik
