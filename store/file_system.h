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
enum class FileFault { kNotFound, kAccessDenied, kDiskFull, kOther };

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

enum class OpenFor { kReading, kReadingAndWriting };

// The file's first `limit` bytes, or all of it if it is shorter. kReadingAndWriting refuses a file
// the user may not write, as the record file's own open does, and anything but a regular file.
// The open itself never waits, not even for a pipe's writer.
std::string ReadFile(const std::filesystem::path& path, OpenFor mode,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());

// Writes `content` to a new file beside `target`, syncs it and renames it over `target`, then syncs
// the folder, so a reader sees either the old file whole or the new one. A replaced file keeps its
// permissions. On a failure before the rename the new file is removed and `target` is untouched.
void ReplaceFile(const std::filesystem::path& target, std::string_view content);

}  // namespace tarvik
