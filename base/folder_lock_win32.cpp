// Windows locks files, not folders: the lock is a hidden file in the folder opened with no
// sharing, which a second open refuses. The system deletes it when its handle closes, at the
// latest when the process ends, so no crash leaves it behind. A folder the user cannot write
// takes no such file, so a named mutex for the folder's full name stands beside it: two copies
// started from the same folder by the same name meet there whether the folder can be written or
// not.

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/folder_lock.h"

namespace tarvik {
namespace {

constexpr const wchar_t* kLockFileName = L"tarvik.lock";

// "Local\Tarvik.folder.<hash>": a mutex name cannot hold the path itself (a backslash
// separates its namespace, and it is at most MAX_PATH long), so the upper-cased full path is
// hashed (64-bit FNV-1a), as Windows matches names without case.
std::wstring MutexName(const std::filesystem::path& folder) {
  std::error_code error;
  std::wstring name = std::filesystem::absolute(folder, error).lexically_normal().wstring();
  while (name.size() > 3 && (name.back() == L'\\' || name.back() == L'/')) {
    name.pop_back();
  }
  if (!name.empty()) {
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(),
                  static_cast<int>(name.size()), name.data(), static_cast<int>(name.size()),
                  nullptr, nullptr, 0);
  }
  std::uint64_t hash = 14695981039346656037ULL;
  for (const wchar_t c : name) {
    hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ULL;
  }
  wchar_t digits[17] = {};
  for (int i = 15; i >= 0; --i, hash >>= 4) {
    digits[i] = L"0123456789abcdef"[hash & 0xF];
  }
  return std::wstring(L"Local\\Tarvik.folder.") + digits;
}

void Close(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return;
  }
  HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(folder).c_str());
  if (mutex == nullptr) {
    return;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    busy_ = true;
    return;
  }
  const std::filesystem::path file = folder / kLockFileName;
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
    // A copy that reached the folder by another name holds it.
    CloseHandle(mutex);
    busy_ = true;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  if (handle != INVALID_HANDLE_VALUE) {
    second_ = reinterpret_cast<std::intptr_t>(handle);
  }
}

FolderLock::~FolderLock() {
  for (const std::intptr_t held : {handle_, second_}) {
    if (held != kNone) {
      Close(held);
    }
  }
}

}  // namespace tarvik
