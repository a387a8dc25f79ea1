// Windows locks files, not folders: the lock is a hidden file in the folder opened with no
// sharing, which a second open refuses. The system deletes it when its handle closes, at the
// latest when the process ends, so no crash leaves it behind.

#include <windows.h>

#include "base/folder_lock.h"

namespace tarvik {
namespace {

constexpr const wchar_t* kLockFileName = L"tarvik.lock";

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kLockFileName;
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    busy_ = GetLastError() == ERROR_SHARING_VIOLATION;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

FolderLock::~FolderLock() {
  if (handle_ != kNone) {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
}

}  // namespace tarvik
