#include "store/temporary_names.h"

#include <cstddef>

namespace tarvik {
namespace {

// The decimal number `text` holds as the file layers write one; nothing for an empty text, a
// leading zero, another character or an overflow.
std::optional<long long> Number(std::string_view text) {
  constexpr long long kLargest = 1LL << 40;
  if (text.empty() || (text.size() > 1 && text[0] == '0')) {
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
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  return WriterAndSerial(name);
}

}  // namespace tarvik
