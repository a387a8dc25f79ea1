#pragma once
// Paths to and from the command line's text, which is UTF-8 on every system. A narrow string
// made into a path is read in the ANSI code page on Windows, which lacks most of the world's
// letters; these go by UTF-8 instead, as POSIX does anyway.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::cli {

inline std::filesystem::path PathOfText(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

inline std::string TextOfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace tarvik::cli
