#include "store/pose_line.h"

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

std::vector<int> ParsePoseLine(std::string_view line) {
  std::vector<int> values;
  values.reserve(static_cast<std::size_t>(kJointCount));
  std::string number;
  for (const char c : line) {
    if (c == ' ') {
      continue;
    }
    if (c >= '0' && c <= '9') {
      number += c;
      continue;
    }
    values.push_back(StrToInt(number));
    // Whatever follows the sixth value is not read at all, so trailing text cannot fail the line.
    if (values.size() == static_cast<std::size_t>(kJointCount)) {
      break;
    }
    number.clear();
  }
  return values;
}

}  // namespace tarvik
