#pragma once
// Pose list files ("TMP" and model files): single-byte text, one line per pose, each ending CR LF.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "store/file_system.h"
#include "store/pose_lines.h"

namespace tarvik {

inline constexpr const char* kWorkingListName = "TMP";

// The most lines a list file may hold: their places alone cost 16 bytes each, so a file of nothing
// but line ends would otherwise cost sixteen times its size.
inline constexpr std::size_t kMaxListLines = std::size_t{1} << 25;

// What a list costs once stored: its lines, and its bytes with every line's CR LF.
struct StoredSize {
  std::size_t lines = 0;
  std::size_t bytes = 0;

  friend bool operator==(const StoredSize&, const StoredSize&) = default;
};
inline constexpr std::size_t kLineEndBytes = 2;
// The most a list may hold and still be read back: kMaxListLines lines of kMaxFileBytes in all.
inline constexpr StoredSize kMaxStoredSize{kMaxListLines, kMaxFileBytes};

// Throws Error naming the limit when a list of `size` would cross `most`: stored, it could not be
// read again.
void RequireStorable(StoredSize size, StoredSize most = kMaxStoredSize);

// Splits at CR LF, lone CR and lone LF; a last line without a line end still counts, an empty text
// has no lines.
PoseLines SplitListText(std::string_view text);

// Each line of `text` as SplitListText splits it, in order, with nothing kept between the calls.
void ForEachListLine(std::string_view text, const std::function<void(std::string_view)>& onLine);

// The file's bytes (a regular file of at most kMaxFileBytes). Throws Error
// 'Cannot open file "<full path>". <reason>' when the file cannot be read.
std::string ReadListText(const std::filesystem::path& path);

// The file's text split as SplitListText does, with the errors of ReadListText; a file of more than
// kMaxListLines lines is refused the same way.
PoseLines LoadListFile(const std::filesystem::path& path);

// Writes every line followed by CR LF, replacing the file atomically: a failed save leaves the old
// file whole. A list that RequireStorable refuses is not written. Throws Error 'Cannot create file
// "<full path>". <reason>'; the rules of ReplaceFile apply (only a regular file or a new name is
// written, a link is followed).
void SaveListFile(const std::filesystem::path& path, const PoseLines& lines);

}  // namespace tarvik
