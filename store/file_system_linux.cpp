#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "base/file_descriptor.h"
#include "store/file_system.h"
#include "store/read_to_end.h"
#include "store/temporary_names.h"

namespace tarvik {
namespace {

FileFailure LastFailure() { return FailureFromCode(errno); }

void CloseReporting(FileDescriptor& fd) {
  if (!fd.Close()) {
    throw LastFailure();
  }
}

FileDescriptor Open(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw LastFailure();
  }
  return FileDescriptor(fd);
}

void WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw LastFailure();
    }
    if (written == 0) {
      throw FailureFromCode(ENOSPC);
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir =
      Open(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
  // Some file systems cannot sync a folder; the rename is then as durable as they make it.
  if (::fsync(dir.Get()) != 0 && errno != EINVAL) {
    throw LastFailure();
  }
  CloseReporting(dir);
}

// Removes the new file unless the rename has taken it.
class TemporaryName {
 public:
  explicit TemporaryName(std::filesystem::path path) : path_(std::move(path)) {}
  TemporaryName(TemporaryName&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  TemporaryName& operator=(TemporaryName&&) = delete;
  ~TemporaryName() {
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
  }

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A name of fixed length, whatever the target's, that nothing else in the folder takes.
std::filesystem::path NextTemporaryName(const std::filesystem::path& folder) {
  static unsigned serial = 0;
  std::string name(kTemporaryPrefix);
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(serial++);
  name += kTemporarySuffix;
  return folder / name;
}

// The pipe, device or folder that `info` describes is refused as a target.
void RequireReplaceable(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    throw FailureFromCode(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    throw NotRegularFile();
  }
}

// The file a write through `path` means: where its chain of links ends. A name not taken yet, or
// a link to one, is where the new file goes.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  // Followed whole first: a link such as /proc/self/fd/1 leads to a pipe that has no path.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    RequireReplaceable(info);
  } else if (errno != ENOENT) {
    throw LastFailure();
  }
  std::filesystem::path at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) {
        return at;
      }
      throw LastFailure();
    }
    if (!S_ISLNK(info.st_mode)) {
      RequireReplaceable(info);
      return at;
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) {
      throw FailureFromCode(error.value());
    }
    at = next.is_absolute() ? next : FolderOf(at) / next;
  }
  throw FailureFromCode(ELOOP);
}

// Temporaries a killed writer left in `folder`: a name of ours whose process is gone. A process
// that exists but is not ours to signal (EPERM) is alive.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::optional<long long> writer = TemporaryWriter(it->path().filename().native());
    if (writer && *writer > 0 && *writer <= std::numeric_limits<pid_t>::max() &&
        (*writer == ::getpid() ||
         (::kill(static_cast<pid_t>(*writer), 0) != 0 && errno == ESRCH))) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

void WriteAndSync(int fd, std::string_view content, std::optional<mode_t> mode) {
  if (mode && ::fchmod(fd, *mode) != 0) {
    throw LastFailure();
  }
  WriteAll(fd, content);
  if (::fsync(fd) != 0) {
    throw LastFailure();
  }
}

// Written without a name, so that a process killed meanwhile leaves nothing behind, then linked
// under a temporary one. Nothing when the file system cannot do that.
std::optional<TemporaryName> WriteUnnamed(const std::filesystem::path& folder,
                                          std::string_view content, std::optional<mode_t> mode) {
  int fd = -1;
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return std::nullopt;
  }
  FileDescriptor file(fd);
  WriteAndSync(file.Get(), content, mode);
  // Through /proc any user may link it; AT_EMPTY_PATH needs a privilege.
  const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
  for (int attempt = 0; attempt <= kNameAttempts; ++attempt) {
    std::filesystem::path name = NextTemporaryName(folder);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(file.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      TemporaryName linked(std::move(name));
      CloseReporting(file);
      return linked;
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

TemporaryName WriteNamed(const std::filesystem::path& folder, std::string_view content,
                         std::optional<mode_t> mode) {
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path name = NextTemporaryName(folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      FileDescriptor file(fd);
      TemporaryName temporary(std::move(name));
      WriteAndSync(file.Get(), content, mode);
      CloseReporting(file);
      return temporary;
    }
    if ((errno != EEXIST && errno != EINTR) || attempt == kNameAttempts) {
      throw LastFailure();
    }
  }
}

}  // namespace

FileFailure FailureFromCode(int code) {
  FileFault fault = FileFault::kOther;
  switch (code) {
    case ENOENT:
      fault = FileFault::kNotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      fault = FileFault::kAccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
      fault = FileFault::kDiskFull;
      break;
    default:
      break;
  }
  return {fault, code, std::system_category().message(code)};
}

std::string FullPathText(const std::filesystem::path& path) {
  if (path.is_absolute()) {
    return path.string();
  }
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return (error ? path : full.lexically_normal()).string();
}

FileFailure NotRegularFile() {
  return {FileFault::kNotRegularFile, EINVAL, std::string(kNotRegularFileText)};
}

FileFailure TooLarge() { return {FileFault::kTooLarge, EFBIG, std::string(kTooLargeText)}; }

std::string ReadFile(const std::filesystem::path& path, OpenFor mode, std::size_t limit) {
  // Opening a pipe waits for a writer and a terminal for its carrier; neither may stop a start.
  FileDescriptor file =
      Open(path, (mode == OpenFor::kReading ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    throw LastFailure();
  }
  // Judged on what was opened, so that a name swapped for a device meanwhile is caught too. A
  // folder is refused as reading it would be.
  if (S_ISDIR(info.st_mode)) {
    throw FailureFromCode(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    throw NotRegularFile();
  }
  const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
  if (limit > kMaxFileBytes && size > kMaxFileBytes) {
    throw TooLarge();
  }
  // A regular file never blocks; the flag only guarded the open.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    throw LastFailure();
  }
  // One byte past the cap shows a file that grew beyond it while it was read.
  const std::size_t cap = std::min(limit, kMaxFileBytes + 1);
  std::string content = ReadToEnd(size, cap, [&file](char* into, std::size_t room) {
    for (;;) {
      const ssize_t got = ::read(file.Get(), into, room);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        throw LastFailure();
      }
    }
  });
  if (content.size() > kMaxFileBytes) {
    throw TooLarge();
  }
  return content;
}

void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    throw LastFailure();
  }
  // A file system without the flag: a second name, refused where one is taken, then the first
  // removed. A link is linked as a link.
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0 ||
      ::unlink(from.c_str()) != 0) {
    throw LastFailure();
  }
}

void ReplaceFile(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path final = FinalTarget(target);
  const std::filesystem::path folder = FolderOf(final);
  RemoveStaleTemporaries(folder);
  std::optional<mode_t> mode;
  struct stat old {};
  if (::stat(final.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  }
  std::optional<TemporaryName> unnamed = WriteUnnamed(folder, content, mode);
  TemporaryName temporary = unnamed ? std::move(*unnamed) : WriteNamed(folder, content, mode);
  // Looked at again just before the rename, so that a device put in the file's place while it was
  // written is not replaced either.
  if (::lstat(final.c_str(), &old) == 0) {
    RequireReplaceable(old);
  } else if (errno != ENOENT) {
    throw LastFailure();
  }
  if (::rename(temporary.path().c_str(), final.c_str()) != 0) {
    throw LastFailure();
  }
  temporary.Release();
  SyncFolder(folder);
}

}  // namespace tarvik
