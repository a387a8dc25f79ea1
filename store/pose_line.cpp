/*
 * Builds a pose line from its texts, reads the values back and replaces a single value within a
 * line. ParsePoseLine wraps ReadPoseValues, while WithPosition repeats the same scan to find byte
 * positions, so a change to how numbers are split must be made in both.
 */
#include "store/pose_line.h"

#include <algorithm>
#include <cstddef>

#include "base/decimal.h"

namespace tarvik {

std::string FormatPoseLine(const std::array<std::string, kJointCount>& texts) {
  std::size_t length = 0;
  for (const std::string& t : texts) {
    length += t.size() + 2;
  }
  std::string line;
  line.reserve(length);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    line += texts.at(k);
    line += k + 1 < texts.size() ? ", " : ",";
  }
  return line;
}

std::size_t ReadPoseValues(std::string_view line, std::array<int, kJointCount>& values) {
  std::size_t count = 0;
  std::string number;
  for (const char c : line) {
    if (c == ' ') {
      continue;
    }
    if (c >= '0' && c <= '9') {
      number += c;
      continue;
    }
    // A number is converted only at its separator: "1 2, 7" yields just 12. Two separators in a
    // row pass on an empty text, which throws.
    values[count++] = StrToInt(number);
    // Whatever follows the sixth value is not read at all, so trailing text cannot fail the line.
    if (count == values.size()) {
      break;
    }
    number.clear();
  }
  return count;
}

std::vector<int> ParsePoseLine(std::string_view line) {
  std::array<int, kJointCount> values{};
  const std::size_t count = ReadPoseValues(line, values);
  return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string WithPosition(std::string_view line, std::size_t k, int value) {
  // Read as ReadPoseValues reads: spaces skipped, digits collected, anything else ends a value.
  std::size_t field = 0;
  std::size_t first = std::string_view::npos;
  std::size_t last = 0;
  // With "10, 20,", k = 1 and value 7, `first` ends as 4 and `last` as 5, giving "10, 7,". A final
  // number without a separator is replaced too, though ReadPoseValues drops it.
  for (std::size_t i = 0; i < line.size() && field <= k; ++i) {
    const char c = line[i];
    if (c == ' ') {
      continue;
    }
    if (c >= '0' && c <= '9') {
      if (field == k) {
        first = std::min(first, i);
        last = i;
      }
      continue;
    }
    ++field;
  }
  if (first == std::string_view::npos) {
    return std::string(line);
  }
  std::string out(line.substr(0, first));
  out += IntToStr(value);
  out += line.substr(last + 1);
  return out;
}

}  // namespace tarvik
