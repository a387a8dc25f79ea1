#include "store/pose_time.h"

#include <cstddef>

#include "base/decimal.h"
#include "base/joints.h"

namespace tarvik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the text after the sixth separator starts, as the six-value reader counts separators:
// anything that is neither a space nor a digit ends a value. npos when there are fewer than six.
std::size_t TailStart(std::string_view line) {
  int separators = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != ' ' && !IsDigit(c) && ++separators == kJointCount) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

PoseTime ReadPoseTime(std::string_view line) {
  const std::size_t start = TailStart(line);
  if (start == std::string_view::npos) {
    return {};
  }
  std::string digits;
  for (std::size_t i = start; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      continue;
    }
    if (IsDigit(c)) {
      digits += c;
      continue;
    }
    if (digits.empty()) {
      return {PoseTime::Kind::kBad, 0, "the time is not a number"};
    }
    // Leading zeros are no reason to refuse a time; the length check keeps the conversion in
    // range before the range check.
    const std::size_t first = digits.find_first_not_of('0');
    const std::string_view value =
        first == std::string::npos ? std::string_view("0") : std::string_view(digits).substr(first);
    if (value.size() > 6 || StrToInt(value) > kMaxPoseTimeMs) {
      return {PoseTime::Kind::kBad, 0,
              "the time " + digits + " ms is beyond " + IntToStr(kMaxPoseTimeMs) + " ms"};
    }
    return {PoseTime::Kind::kSet, StrToInt(value), {}};
  }
  if (digits.empty()) {
    return {};
  }
  return {PoseTime::Kind::kBad, 0, "the time " + digits + " has no comma after it"};
}

std::string_view PoseLineTail(std::string_view line) {
  const std::size_t start = TailStart(line);
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::string WithPoseTime(std::string_view line, std::optional<int> ms) {
  const std::size_t start = TailStart(line);
  if (start == std::string_view::npos) {
    return std::string(line);
  }
  // The seventh place: the spaces and digits after the sixth separator, with the separator that
  // ends them; nothing at all when no digit stands there ("…, 6, left foot up"). What follows it
  // (a comment, an eighth value, words) is kept byte for byte.
  std::size_t end = start;
  bool digits = false;
  while (end < line.size() && (line[end] == ' ' || IsDigit(line[end]))) {
    digits = digits || IsDigit(line[end]);
    ++end;
  }
  if (!digits) {
    end = start;
  } else if (end < line.size()) {
    ++end;
  }
  std::string result(line.substr(0, start));
  if (ms) {
    result += ' ';
    result += IntToStr(*ms);
    result += ',';
  }
  result += line.substr(end);
  return result;
}

}  // namespace tarvik
