// The clipboard on Windows: the text goes in as CF_TEXT, the system's ANSI text format, so the
// bytes arrive as the panel holds them and Windows offers them to Unicode programs converted.

#include <windows.h>

#include <cstring>

#include "win32/clipboard.h"

namespace tarvik::win32 {

bool CopyTextToClipboard(std::string_view ansiText) {
  // No owner window: the program keeps no clipboard formats to render later.
  if (OpenClipboard(nullptr) == 0) {
    return false;
  }
  bool copied = false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ansiText.size() + 1);
  if (block != nullptr) {
    if (void* bytes = GlobalLock(block); bytes != nullptr) {
      std::memcpy(bytes, ansiText.data(), ansiText.size());
      static_cast<char*>(bytes)[ansiText.size()] = '\0';
      GlobalUnlock(block);
      // Once taken, the block belongs to the clipboard; until then it is still ours to free.
      copied = EmptyClipboard() != 0 && SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!copied) {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return copied;
}

}  // namespace tarvik::win32
