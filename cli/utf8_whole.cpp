#include <cstddef>
#include <string_view>

#include "cli/console.h"

namespace tarvik::cli {

std::size_t WholeUtf8Length(std::string_view bytes) {
  // Only the last three bytes can belong to a character still being written.
  const std::size_t end = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= end; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[end - back]);
    if ((byte & 0xC0U) == 0x80U) {
      continue;  // a continuation byte: its lead is further back
    }
    const std::size_t length = byte >= 0xF0U ? 4 : byte >= 0xE0U ? 3 : byte >= 0xC0U ? 2 : 1;
    return length > back ? end - back : end;
  }
  return end;
}

}  // namespace tarvik::cli
