// The clipboard on Windows: the text goes in as CF_TEXT, the bytes as the panel holds them, and
// beside it as CF_UNICODETEXT read in the files' code page. Given CF_TEXT alone, Windows would
// turn it to Unicode in the code page of the user's keyboard locale, and a Cyrillic line would
// paste into other programs as Western letters.

#include <windows.h>

#include <cstring>
#include <string>

#include "win32/clipboard.h"
#include "win32/text_1251.h"

namespace tarvik::win32 {
namespace {

// A movable block holding `bytes` and a terminating zero unit of `zero` bytes; null when no
// memory was left.
HGLOBAL TextBlock(const void* bytes, std::size_t size, std::size_t zero) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size + zero);
  if (block == nullptr) {
    return nullptr;
  }
  void* target = GlobalLock(block);
  if (target == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, bytes, size);
  std::memset(static_cast<char*>(target) + size, 0, zero);
  GlobalUnlock(block);
  return block;
}

// Once taken, the block belongs to the clipboard; until then it is still ours to free.
bool Put(UINT format, HGLOBAL block) {
  if (block == nullptr) {
    return false;
  }
  if (SetClipboardData(format, block) == nullptr) {
    GlobalFree(block);
    return false;
  }
  return true;
}

}  // namespace

bool CopyTextToClipboard(std::string_view ansiText) {
  // No owner window: the program keeps no clipboard formats to render later.
  if (OpenClipboard(nullptr) == 0) {
    return false;
  }
  const std::wstring wide = Widen(ansiText);
  const bool copied =
      EmptyClipboard() != 0 && Put(CF_TEXT, TextBlock(ansiText.data(), ansiText.size(), 1)) &&
      Put(CF_UNICODETEXT, TextBlock(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)));
  CloseClipboard();
  return copied;
}

}  // namespace tarvik::win32
