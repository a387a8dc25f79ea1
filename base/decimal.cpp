#include "base/decimal.h"

#include <charconv>
#include <limits>

#include "base/error.h"

namespace tarvik {

std::string InvalidIntegerMessage(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 32);
  message.append("'").append(text).append("' is not a valid integer value");
  return message;
}

int StrToInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) {
    throw Error(InvalidIntegerMessage(text));
  }
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      throw Error(InvalidIntegerMessage(text));
    }
    value = value * 10 + (c - '0');
    // One past the largest magnitude is still needed for the most negative value.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
      throw Error(InvalidIntegerMessage(text));
    }
  }
  if (negative) {
    value = -value;
  }
  if (value > std::numeric_limits<int>::max()) {
    throw Error(InvalidIntegerMessage(text));
  }
  return static_cast<int>(value);
}

std::string IntToStr(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

}  // namespace tarvik
