// The lock is an advisory flock on the folder itself: it needs no file of its own, so nothing is
// created in the folder, nothing is left behind, and a second copy that finds it taken has
// touched nothing.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/folder_lock.h"

namespace tarvik {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;
    close(fd);
    return;
  }
  handle_ = fd;
}

FolderLock::~FolderLock() {
  if (handle_ != kNone) {
    close(static_cast<int>(handle_));
  }
}

}  // namespace tarvik
