#pragma once
// One copy of the program per folder: each copy loads "TMP" at start and writes it at exit, so a
// second copy in the same folder would silently undo the first one's work. The lock is held for
// the life of the object and ends with the process however it ends, so a crash leaves nothing
// that keeps the next run out.

#include <cstdint>
#include <filesystem>

namespace tarvik {

class FolderLock {
 public:
  // Takes the lock on `folder` without waiting. A folder the system cannot lock (a file system
  // without locks) is neither locked nor busy: the program then runs as it would without the
  // lock. A folder this user may not write to is locked all the same.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;

  // Another running copy holds the folder.
  [[nodiscard]] bool Busy() const { return busy_; }
  [[nodiscard]] bool Held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  // The descriptor or handle whose lifetime is the lock's, and a second one a platform may hold
  // beside it.
  std::intptr_t handle_ = kNone;
  [[maybe_unused]] std::intptr_t second_ = kNone;  // Windows only
  bool busy_ = false;
};

}  // namespace tarvik
