#include "store/temporary_names.h"

#include <cstddef>

namespace tarvik {
namespace {

// The decimal number `text` holds, nothing for an empty text, another character or an overflow.
std::optional<long long> Number(std::string_view text) {
  constexpr long long kLargest = 1LL << 40;
  if (text.empty()) {
    return std::nullopt;
  }
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > kLargest) {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// "<process>-<n>": the process.
std::optional<long long> WriterAndSerial(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos || !Number(text.substr(dash + 1))) {
    return std::nullopt;
  }
  return Number(text.substr(0, dash));
}

}  // namespace

std::optional<long long> TemporaryWriter(std::string_view name) {
  if (name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix)) {
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    return WriterAndSerial(name);
  }
  constexpr std::string_view kEarlierMark = ".new-";
  const std::size_t mark = name.rfind(kEarlierMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) {
    return std::nullopt;
  }
  return WriterAndSerial(name.substr(mark + kEarlierMark.size()));
}

}  // namespace tarvik
