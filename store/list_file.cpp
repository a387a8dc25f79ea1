#include "store/list_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// The lines of `text`, which becomes their buffer: the line ends stay in it unused, so splitting
// copies nothing.
PoseLines Split(std::string text) {
  // memchr must not see the null pointer of an empty view, even with a length of zero.
  if (text.empty()) {
    return {};
  }
  std::vector<PoseLines::Span> spans;
  // Exact for LF and CR LF files; only lone CRs make the vector grow.
  spans.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* start = begin;
  // memchr scans far faster than a loop over the characters. The next LF is kept until passed, so
  // a file of lone CRs is not searched to its end once per line.
  const char* lf = Find(start, end, '\n');
  while (start != end) {
    if (lf < start) {
      lf = Find(start, end, '\n');
    }
    const char* const stop = Find(start, lf, '\r');
    spans.push_back(
        {static_cast<std::size_t>(start - begin), static_cast<std::size_t>(stop - start)});
    if (stop == end) {
      break;
    }
    start = stop + 1;
    if (*stop == '\r' && start != end && *start == '\n') {
      ++start;
    }
  }
  return PoseLines::Adopt(std::move(text), std::move(spans));
}

}  // namespace

PoseLines SplitListText(std::string_view text) { return Split(std::string(text)); }

PoseLines LoadListFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = ReadFile(path, OpenFor::kReading);
  } catch (const FileFailure& failure) {
    throw Error(FileMessage("Cannot open file", path, failure));
  }
  return Split(std::move(text));
}

void SaveListFile(const std::filesystem::path& path, const PoseLines& lines) {
  std::size_t length = 0;
  for (const std::string_view line : lines) {
    length += line.size() + 2;
  }
  std::string text;
  text.reserve(length);
  for (const std::string_view line : lines) {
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
