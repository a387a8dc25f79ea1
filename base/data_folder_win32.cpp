#include <windows.h>

#include <string>

#include "base/data_folder.h"

namespace tarvik {

std::filesystem::path UserDataFolder() {
  const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (needed <= 1) {
    return {};
  }
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), needed);
  if (length == 0 || length >= needed) {
    return {};
  }
  value.resize(length);
  return std::filesystem::path(value) / L"Tarvik";
}

// Windows decides access by the folder's ACL, a read-only attribute that folders ignore, and
// virtualisation; only creating a file tells. The probe goes again when its handle closes.
bool FolderWritable(const std::filesystem::path& folder) {
  const std::filesystem::path probe =
      folder / (L"tarvik-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
  HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(handle);
  return true;
}

bool FolderIsOwn(const std::filesystem::path& folder) { return FolderWritable(folder); }

}  // namespace tarvik
