#pragma once
// The few file operations the stored data needs, with the platform's own codes and texts. One
// source file per platform implements them; the callers turn a FileFailure into the text the user
// sees.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvik {

// What a failure means to the user, whatever the platform's code for it.
enum class FileFault { kNotFound, kAccessDenied, kDiskFull, kNotRegularFile, kTooLarge, kOther };

// The most a file read whole may hold. A pose list of this size is some 30 million poses; anything
// larger is refused before it is read, rather than left to run the program out of memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

class FileFailure : public std::runtime_error {
 public:
  // `reason` is the system's text for `code`; it is also what().
  FileFailure(FileFault fault, int code, const std::string& reason)
      : std::runtime_error(reason), fault_(fault), code_(code) {}

  [[nodiscard]] FileFault fault() const { return fault_; }
  [[nodiscard]] int code() const { return code_; }

 private:
  FileFault fault_;
  int code_;
};

// The failure the platform reports with `code` (errno on POSIX).
FileFailure FailureFromCode(int code);
inline constexpr std::string_view kNotRegularFileText = "Not a regular file";
inline constexpr std::string_view kTooLargeText = "File too large (over 1 GiB)";

// A device, a pipe or a socket where a file was expected.
FileFailure NotRegularFile();
// More than kMaxFileBytes.
FileFailure TooLarge();

// `path` as error texts name it: whole, from the root of the file system; a path that is whole
// already is left as given.
std::string FullPathText(const std::filesystem::path& path);

enum class OpenFor { kReading, kReadingAndWriting };

// The file's first `limit` bytes, or all of it if it is shorter. Only a regular file is read (on
// Windows a disk file), as the opened file shows, so that a link to a device or a pipe is refused
// rather than read without end; the open itself never waits, not even for a pipe's writer. A file
// longer than kMaxFileBytes is refused unless `limit` asks for no more than that.
// kReadingAndWriting also refuses a file the user may not write, as the record file's own open
// does.
std::string ReadFile(const std::filesystem::path& path, OpenFor mode,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());

// Writes `content` to a new file beside `target`, syncs it and renames it over `target`, then syncs
// the folder, so a reader sees either the old file whole or the new one. A replaced file keeps its
// permissions. On a failure before the rename the new file is removed and `target` is untouched.
// `target` is a regular file or a name not yet taken: a device, a pipe or anything else is refused
// with NotRegularFile(), a folder as the platform refuses it. A symbolic link is followed to the
// file it ends at, which is replaced in its own folder; the link stays as it was.
// The new file's name does not depend on the target's, so the longest name the folder takes can be
// replaced too. Where the platform allows, it has no name until it is complete (Linux: O_TMPFILE);
// otherwise it is ".tarvik-<process>-<n>.new", and such names left by a process that is gone are
// removed from the folder before each replace.
void ReplaceFile(const std::filesystem::path& target, std::string_view content);

// Renames `from`, whatever it is, to `to`, which must not be taken yet: an existing `to` is
// refused, never replaced.
void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tarvik
