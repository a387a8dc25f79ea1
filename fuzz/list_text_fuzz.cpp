// SplitListText, the split LoadListFile uses, on any file content: checked against a plain
// character-by-character reading of the same rule, and for stability under a save and load.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "store/list_file.h"
#include "store/pose_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Slow but obviously right: a CR or LF ends the line, and an LF right after a CR adds nothing.
Lines ReferenceSplit(std::string_view text) {
  Lines lines;
  std::string line;
  bool open = false;  // characters seen since the last line end
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      line += c;
      open = true;
    }
  }
  if (open) {
    lines.push_back(line);
  }
  return lines;
}

// What SaveListFile writes for `lines`.
std::string Joined(const tarvik::PoseLines& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace

using tarvik::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarvik::PoseLines lines = tarvik::SplitListText(text);
  for (const std::string_view line : lines) {
    Require(line.find_first_of("\r\n") == std::string_view::npos, "no line holds a CR or LF");
  }
  Require(Lines(lines.begin(), lines.end()) == ReferenceSplit(text), "the split follows the rule");
  Require(tarvik::SplitListText(Joined(lines)) == lines, "a saved list loads back the same");
  return 0;
}
