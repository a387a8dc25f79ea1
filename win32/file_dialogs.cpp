#include "win32/file_dialogs.h"

#include <bit>

namespace tarvik::win32 {
namespace {

using Dialog = decltype(&GetOpenFileNameW);

Dialog Find(const char* name) {
  // Loaded once and kept for the rest of the run.
  static HMODULE library = LoadLibraryW(L"comdlg32.dll");
  return library == nullptr ? nullptr : std::bit_cast<Dialog>(GetProcAddress(library, name));
}

}  // namespace

BOOL AskFileNameDialog(bool save, OPENFILENAMEW& dialog) {
  static const Dialog open = Find("GetOpenFileNameW");
  static const Dialog saveAs = Find("GetSaveFileNameW");
  const Dialog shown = save ? saveAs : open;
  return shown == nullptr ? FALSE : shown(&dialog);
}

}  // namespace tarvik::win32
