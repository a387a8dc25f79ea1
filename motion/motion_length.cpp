/*
 * Adds up a pose list's time, either with the default already filled in or with untimed lines
 * counted apart, and puts the total into words.
 */
#include "motion/motion_length.h"

#include <optional>

#include "base/decimal.h"
#include "store/pose_time.h"

namespace tarvik {

MotionLength MotionLengthOf(const PoseLines& lines, const PlaySettings& settings) {
  MotionLength length;
  for (const std::string_view line : lines) {
    length.Add(PoseTimeMs(line, settings));
  }
  return length;
}

void ListTimes::Add(std::string_view line) {
  ++lines;
  if (const std::optional<int> ms = ReadPoseTime(line).Ms()) {
    ownMs += *ms;
  } else {
    ++untimed;
  }
}

ListTimes ListTimesOf(const PoseLines& lines, long long except) {
  ListTimes times;
  long long index = 0;
  for (const std::string_view line : lines) {
    // The default -1 matches no index, so then every line counts.
    if (index++ != except) {
      times.Add(line);
    }
  }
  return times;
}

std::string MotionLengthText(const MotionLength& length) {
  std::string text = IntToStr(length.poses) + (length.poses == 1 ? " pose, " : " poses, ");
  text += IntToStr(length.ms / 1000);
  // Adding 1000 keeps the leading zeros: 50 ms becomes "1050", then "050", and ends as "05" once
  // the trailing zero goes.
  std::string fraction = IntToStr(1000 + length.ms % 1000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  text += " s";
  return text;
}

}  // namespace tarvik
