/*
 * Close empties fd_ before closing, so the destructor cannot close the same number again.
 */
#include <unistd.h>

#include <cerrno>

#include "base/file_descriptor.h"

namespace tarvik {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool FileDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace tarvik
