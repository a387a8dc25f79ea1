#pragma once
// Reading a file to its end, or to a limit, whatever the platform's read call. Private to the file
// layers.

#include <algorithm>
#include <cstddef>
#include <string>

namespace tarvik {

// `readSome(into, room)` reads at most `room` bytes into `into` and returns how many, 0 at the
// end; it throws on a failure. `expected` is the file's size where it is known: one byte more
// than that lets the second read see the end without growing the buffer.
template <typename ReadSome>
std::string ReadToEnd(std::size_t expected, std::size_t limit, ReadSome readSome) {
  std::string content;
  content.resize(std::min(expected + 1, limit));
  std::size_t filled = 0;
  while (filled < limit) {
    if (filled == content.size()) {
      content.resize(std::min(limit, content.size() * 2));
    }
    const std::size_t got = readSome(content.data() + filled, content.size() - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  content.resize(filled);
  return content;
}

}  // namespace tarvik
