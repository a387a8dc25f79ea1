#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "base/file_descriptor.h"
#include "store/file_system.h"
#include "store/read_to_end.h"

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
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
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

// A new, empty file beside `target`, named so that nothing else in the folder is taken over.
std::pair<FileDescriptor, std::filesystem::path> CreateBeside(const std::filesystem::path& target) {
  static unsigned serial = 0;
  const std::filesystem::path folder = target.parent_path();
  std::string stem = ".";
  stem += target.filename().string();
  stem += ".new-";
  stem += std::to_string(::getpid());
  stem += '-';
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = folder / (stem + std::to_string(serial++));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      return {FileDescriptor(fd), std::move(candidate)};
    }
    if ((errno != EEXIST && errno != EINTR) || attempt == 100) {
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

std::string ReadFile(const std::filesystem::path& path, OpenFor mode, std::size_t limit) {
  // Opening a pipe waits for a writer and a terminal for its carrier; neither may stop a start.
  FileDescriptor file =
      Open(path, (mode == OpenFor::kReading ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    throw LastFailure();
  }
  // A record file is one that can be written in place; a pipe opened both ways would wait on
  // itself.
  if (mode == OpenFor::kReadingAndWriting && !S_ISREG(info.st_mode)) {
    throw FileFailure(FileFault::kAccessDenied, EINVAL, "Not a regular file");
  }
  // Reads wait as usual, so that a pipe someone writes to is read to its end.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    throw LastFailure();
  }
  std::size_t expected = 4095;
  if (S_ISREG(info.st_mode) && info.st_size >= 0) {
    expected = static_cast<std::size_t>(info.st_size);
  }
  return ReadToEnd(expected, limit, [&file](char* into, std::size_t room) {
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
}

void ReplaceFile(const std::filesystem::path& target, std::string_view content) {
  auto [file, name] = CreateBeside(target);
  TemporaryName temporary(std::move(name));
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
    throw LastFailure();
  }
  WriteAll(file.Get(), content);
  if (::fsync(file.Get()) != 0) {
    throw LastFailure();
  }
  CloseReporting(file);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
    throw LastFailure();
  }
  temporary.Release();
  SyncFolder(target.parent_path());
}

}  // namespace tarvik
