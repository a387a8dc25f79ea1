#include "store/list_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/error.h"
#include "store/file_system.h"

namespace tarvik {
namespace {

std::string FileMessage(const char* what, const std::filesystem::path& path,
                        const FileFailure& failure) {
  return std::string(what) + " \"" + path.string() + "\". " + failure.what();
}

// The first `c` in [from, to), or `to`.
const char* Find(const char* from, const char* to, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found != nullptr ? static_cast<const char*>(found) : to;
}

}  // namespace

std::vector<std::string> SplitListText(std::string_view text) {
  std::vector<std::string> lines;
  // memchr must not see the null pointer of an empty view, even with a length of zero.
  if (text.empty()) {
    return lines;
  }
  // Exact for LF and CR LF files; only lone CRs make the vector grow.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  const char* const end = text.data() + text.size();
  const char* start = text.data();
  // memchr scans far faster than a loop over the characters. The next LF is kept until passed, so
  // a file of lone CRs is not searched to its end once per line.
  const char* lf = Find(start, end, '\n');
  while (start != end) {
    if (lf < start) {
      lf = Find(start, end, '\n');
    }
    const char* const stop = Find(start, lf, '\r');
    lines.emplace_back(start, stop);
    if (stop == end) {
      break;
    }
    start = stop + 1;
    if (*stop == '\r' && start != end && *start == '\n') {
      ++start;
    }
  }
  return lines;
}

std::vector<std::string> LoadListFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = ReadFile(path, OpenFor::kReading);
  } catch (const FileFailure& failure) {
    throw Error(FileMessage("Cannot open file", path, failure));
  }
  return SplitListText(text);
}

void SaveListFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::size_t length = 0;
  for (const std::string& line : lines) {
    length += line.size() + 2;
  }
  std::string text;
  text.reserve(length);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  try {
    ReplaceFile(path, text);
  } catch (const FileFailure& failure) {
    throw Error(FileMessage("Cannot create file", path, failure));
  }
}

}  // namespace tarvik
