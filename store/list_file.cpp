#include "store/list_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "store/file_system.h"

namespace tarvik {
namespace {

constexpr const char* kCannotOpen = "Cannot open file";

std::string FileMessage(const char* what, const std::filesystem::path& path,
                        const std::string& reason) {
  return std::string(what) + " \"" + FullPathText(path) + "\". " + reason;
}

// The first `c` in [from, to), or `to`.
const char* Find(const char* from, const char* to, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found != nullptr ? static_cast<const char*>(found) : to;
}

// Calls `onLine(start, size)` for each line of [begin, end), `start` counted from `begin`.
template <typename OnLine>
void EachLine(const char* const begin, const char* const end, OnLine onLine) {
  const char* start = begin;
  // memchr scans far faster than a loop over the characters. The next LF is kept until passed, so
  // a file of lone CRs is not searched to its end once per line.
  const char* lf = Find(start, end, '\n');
  while (start != end) {
    if (lf < start) {
      lf = Find(start, end, '\n');
    }
    const char* const stop = Find(start, lf, '\r');
    onLine(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(stop - start));
    if (stop == end) {
      break;
    }
    start = stop + 1;
    if (*stop == '\r' && start != end && *start == '\n') {
      ++start;
    }
  }
}

// The lines of `text`, which becomes their buffer: the line ends stay in it unused, so splitting
// copies nothing. Nothing when there are more than `maxLines`.
std::optional<PoseLines> Split(std::string text, std::size_t maxLines) {
  // memchr must not see the null pointer of an empty view, even with a length of zero.
  if (text.empty()) {
    return PoseLines{};
  }
  const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (lineFeeds > maxLines) {
    return std::nullopt;
  }
  std::vector<PoseLines::Span> spans;
  // Exact for LF and CR LF files; only lone CRs make the vector grow.
  spans.reserve(lineFeeds + 1);
  bool tooMany = false;
  EachLine(text.data(), text.data() + text.size(), [&](std::size_t start, std::size_t size) {
    tooMany = tooMany || spans.size() == maxLines;
    if (!tooMany) {
      spans.push_back({start, size});
    }
  });
  if (tooMany) {
    return std::nullopt;
  }
  return PoseLines::Adopt(std::move(text), std::move(spans));
}

}  // namespace

void RequireStorable(StoredSize size, StoredSize most) {
  if (size.lines > most.lines) {
    throw Error("The list is full: it holds at most " + std::to_string(most.lines) + " lines");
  }
  if (size.bytes > most.bytes) {
    throw Error("The list is full: stored, it takes at most " + std::to_string(most.bytes) +
                " bytes" + (most.bytes == kMaxFileBytes ? " (1 GiB)" : ""));
  }
}

PoseLines SplitListText(std::string_view text) {
  return *Split(std::string(text), std::numeric_limits<std::size_t>::max());
}

void ForEachListLine(std::string_view text, const std::function<void(std::string_view)>& onLine) {
  if (text.empty()) {
    return;
  }
  EachLine(text.data(), text.data() + text.size(),
           [&](std::size_t start, std::size_t size) { onLine(text.substr(start, size)); });
}

std::string ReadListText(const std::filesystem::path& path) {
  try {
    return ReadFile(path, OpenFor::kReading);
  } catch (const FileFailure& failure) {
    throw Error(FileMessage(kCannotOpen, path, failure.what()));
  }
}

PoseLines LoadListFile(const std::filesystem::path& path) {
  std::optional<PoseLines> lines = Split(ReadListText(path), kMaxListLines);
  if (!lines) {
    throw Error(
        FileMessage(kCannotOpen, path, "More than " + std::to_string(kMaxListLines) + " lines"));
  }
  return std::move(*lines);
}

void SaveListFile(const std::filesystem::path& path, const PoseLines& lines) {
  std::size_t length = 0;
  for (const std::string_view line : lines) {
    length += line.size() + kLineEndBytes;
  }
  try {
    RequireStorable({lines.size(), length});
  } catch (const Error& error) {
    throw Error(FileMessage("Cannot create file", path, error.what()));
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
    throw Error(FileMessage("Cannot create file", path, failure.what()));
  }
}

}  // namespace tarvik
