#include "win32/text_1251.h"

#include <windows.h>

namespace tarvik::win32 {
namespace {

// The code page of the program's files, whatever the system's own ANSI code page is.
constexpr UINT kCodePage = 1251;

}  // namespace

std::wstring Widen(std::string_view ansi) {
  if (ansi.empty()) {
    return {};
  }
  const int size = static_cast<int>(ansi.size());
  std::wstring wide(ansi.size(), L'\0');
  // A single-byte code page gives one UTF-16 unit per byte.
  const int written = MultiByteToWideChar(kCodePage, 0, ansi.data(), size, wide.data(), size);
  wide.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return wide;
}

std::optional<std::string> Narrow(std::wstring_view text) {
  if (text.empty()) {
    return std::string();
  }
  const int size = static_cast<int>(text.size());
  std::string ansi(text.size() * 2, '\0');
  BOOL substituted = FALSE;
  // No best fit: a character without its own byte must be refused, not replaced by a look-alike.
  const int written =
      WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(),
                          static_cast<int>(ansi.size()), nullptr, &substituted);
  if (written <= 0 || substituted != FALSE || static_cast<std::size_t>(written) != text.size()) {
    return std::nullopt;
  }
  ansi.resize(static_cast<std::size_t>(written));
  return ansi;
}

}  // namespace tarvik::win32
