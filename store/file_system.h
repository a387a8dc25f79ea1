#pragma once
// The few file operations the stored data needs, with the platform's own codes and texts. One
// source file per platform implements them; the callers turn a FileFailure into the text the user
// sees.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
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

// A file written beside `target` and renamed over it once complete, so a reader sees either the
// old file whole or the new one. A replaced file keeps its permissions and, when root replaces it,
// its owner. Until Commit() nothing but the new file is touched; gone without a Commit() (or after
// a failed one, before the rename), the new file is removed and `target` is untouched.
// `target` is a regular file or a name not yet taken: a device, a pipe or anything else is refused
// with NotRegularFile(), a folder as the platform refuses it. A symbolic link is followed to the
// file it ends at, which is replaced in its own folder; the link stays as it was.
// The new file is ".tarvik-<process>-<n>.new", whose length does not depend on the target's, so
// the longest name the folder takes can be replaced too. Such a file that a killed writer left is
// removed from the folder before the next replace; only a file the file layer marked as its own
// while writing, and whose writer is certainly gone, is removed.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::filesystem::path& target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ReplacementFile(ReplacementFile&&) = delete;
  ReplacementFile& operator=(ReplacementFile&&) = delete;

  void Write(std::string_view bytes);
  // Syncs the new file, renames it over the target and syncs the folder.
  void Commit();

 private:
  struct Place;
  std::unique_ptr<Place> place_;
};

// `content` as the whole new `target`, through a ReplacementFile.
inline void ReplaceFile(const std::filesystem::path& target, std::string_view content) {
  ReplacementFile file(target);
  file.Write(content);
  file.Commit();
}

// Renames `from`, whatever it is, to `to`, which must not be taken yet: an existing `to` is
// refused, never replaced.
void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tarvik
