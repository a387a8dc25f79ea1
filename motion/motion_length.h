#pragma once
// How long a whole play of a pose list takes, from its first line to its last, as the window's
// dialogs and the command line's check show it: "11 poses, 6.3 s".

#include <string>
#include <string_view>

#include "motion/play_settings.h"
#include "store/pose_lines.h"

namespace tarvik {

struct MotionLength {
  long long poses = 0;
  long long ms = 0;

  // One more line, moved into over `timeMs`.
  void Add(int timeMs) {
    ++poses;
    ms += timeMs;
  }
};

// Every line counts as a pose, taking its own time or, without a valid one, the default.
MotionLength MotionLengthOf(const PoseLines& lines, const PlaySettings& settings);

// A list's times apart from the default, so that a dialog can show the length for whatever
// default time or line time the user is typing.
struct ListTimes {
  long long lines = 0;
  long long untimed = 0;  // lines without a valid time of their own
  long long ownMs = 0;    // the sum of the others' times

  void Add(std::string_view line);
  [[nodiscard]] MotionLength With(int defaultTimeMs) const {
    return {lines, ownMs + untimed * defaultTimeMs};
  }
};

// Every line's; the line `except` (when it is one) left out.
ListTimes ListTimesOf(const PoseLines& lines, long long except = -1);

// "N poses, T s" with T in seconds to the millisecond, trailing zeros left off: "3 poses, 1.8 s",
// "1 pose, 0.5 s", "0 poses, 0 s".
std::string MotionLengthText(const MotionLength& length);

}  // namespace tarvik
