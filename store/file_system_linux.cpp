#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// The mode of a new file while it is written: sticky and the owner's alone, which no file of the
// user's has, so that a leftover one is known for certain as ours.
constexpr mode_t kWritingMode = S_ISVTX | S_IRUSR | S_IWUSR;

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

// Same file: the same inode on the same device.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the temporary at `path`, named as ours, is one a killed writer left: a regular file of
// this user's with the mode only our writers give, and no lock on it. A live writer holds its
// lock until its file is renamed, whatever process namespace it runs in.
bool Abandoned(const std::filesystem::path& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      (named.st_mode & 07777) != kWritingMode ||
      (named.st_uid != ::geteuid() && ::geteuid() != 0)) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  FileDescriptor file(fd);
  struct stat opened {};
  return ::fstat(file.Get(), &opened) == 0 && SameFile(named, opened) &&
         ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         SameFile(named, opened);
}

void RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (TemporaryWriter(it->path().filename().native()) && Abandoned(it->path())) {
      ::unlink(it->path().c_str());
    }
  }
}

// The permissions a new file gets from the process's mask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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

struct ReplacementFile::Place {
  std::filesystem::path target;
  std::filesystem::path folder;
  std::filesystem::path temporary;  // empty once renamed
  std::optional<FileDescriptor> file;
  std::optional<struct stat> old;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : place_(std::make_unique<Place>()) {
  place_->target = FinalTarget(target);
  place_->folder = FolderOf(place_->target);
  RemoveAbandonedTemporaries(place_->folder);
  struct stat old {};
  if (::stat(place_->target.c_str(), &old) == 0) {
    place_->old = old;
  }
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path name = NextTemporaryName(place_->folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kWritingMode);
    if (fd < 0) {
      if ((errno != EEXIST && errno != EINTR) || attempt == kNameAttempts) {
        throw LastFailure();
      }
      continue;
    }
    FileDescriptor file(fd);
    // Locked before anything is written. A clean-up that took the lock first removes the file, and
    // one that took it and let go has removed it already, which the name then shows; another name
    // is tried. Where the file system has no locks, no clean-up can take one either.
    const bool taken = ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat held {};
    struct stat named {};
    if (!taken && ::fstat(file.Get(), &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      place_->temporary = std::move(name);
      place_->file.emplace(file.Release());
      return;
    }
    if (attempt == kNameAttempts) {
      throw FailureFromCode(EEXIST);
    }
  }
}

ReplacementFile::~ReplacementFile() {
  if (!place_->temporary.empty()) {
    ::unlink(place_->temporary.c_str());
  }
}

void ReplacementFile::Write(std::string_view bytes) { WriteAll(place_->file->Get(), bytes); }

void ReplacementFile::Commit() {
  const int fd = place_->file->Get();
  if (::fsync(fd) != 0) {
    throw LastFailure();
  }
  // Looked at again just before the rename, so that a device put in the file's place while it was
  // written is not replaced either.
  struct stat now {};
  if (::lstat(place_->target.c_str(), &now) == 0) {
    RequireReplaceable(now);
  } else if (errno != ENOENT) {
    throw LastFailure();
  }
  // Root storing a user's file leaves it the user's, so that the user's next run may write it. The
  // owner and the mode the file system cannot keep (FAT) are those every file there has, so
  // neither refuses the store.
  if (place_->old && ::geteuid() == 0) {
    (void)!::fchown(fd, place_->old->st_uid, place_->old->st_gid);
  }
  if (::rename(place_->temporary.c_str(), place_->target.c_str()) != 0) {
    throw LastFailure();
  }
  place_->temporary.clear();
  // The mode that marks a file being written goes only once the file has its name: a writer
  // killed before the rename leaves a file the next clean-up knows for its own, and one killed
  // right after it a file whose marking mode the next store does not keep.
  const bool oldMarked = place_->old && (place_->old->st_mode & 07777) == kWritingMode;
  (void)!::fchmod(fd, place_->old && !oldMarked ? place_->old->st_mode & 07777 : NewFileMode());
  // The owner and mode, made durable with the rename.
  if (::fsync(fd) != 0) {
    throw LastFailure();
  }
  CloseReporting(*place_->file);
  SyncFolder(place_->folder);
}

}  // namespace tarvik
