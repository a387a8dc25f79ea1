/*
 * Converts between decimal text and integers. TryStrToInt does the parsing and reports a refusal
 * as an empty optional; StrToInt wraps it and turns that into an Error worded by
 * InvalidIntegerMessage.
 */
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

std::optional<int> TryStrToInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) {
    return std::nullopt;
  }
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // The range check after each digit stops value from overflowing, however long the text is:
    // "2147483649" is refused at its tenth digit.
    value = value * 10 + (c - '0');
    // One past the largest magnitude is still needed for the most negative value.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
      return std::nullopt;
    }
  }
  if (negative) {
    value = -value;
  }
  // The loop lets 2147483648 through for the sake of "-2147483648"; without the minus it is
  // refused here.
  if (value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

int StrToInt(std::string_view text) {
  const std::optional<int> value = TryStrToInt(text);
  if (!value) {
    throw Error(InvalidIntegerMessage(text));
  }
  return *value;
}

std::string IntToStr(long long value) {
  // The longest value, -9223372036854775808, takes 20 characters; to_chars adds no terminator.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

}  // namespace tarvik
