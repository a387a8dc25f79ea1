#pragma once
// A POSIX file descriptor owned by one object, closed when it goes unless it is handed on.

#include <utility>

namespace tarvik {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  // Closes quietly; a caller that must know whether the close worked calls Close first.
  ~FileDescriptor();

  [[nodiscard]] int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

  // False, with errno set, when the close failed: on some file systems a failed write shows only
  // here. An interrupted close has still closed the descriptor.
  [[nodiscard]] bool Close();

 private:
  int fd_;
};

}  // namespace tarvik
