#include <windows.h>

#include <string>

#include "base/program_folder.h"

namespace tarvik {

// The wide name, because a folder name outside the ANSI code page has no ANSI spelling at all.
std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    // A name that filled the buffer may have been cut short.
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace tarvik
