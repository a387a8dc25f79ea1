#include <windows.h>

#include <cstddef>

#include "window/code_page.h"

namespace tarvik::window {
namespace {

constexpr UINT kCodePage = 1251;

}  // namespace

std::array<std::optional<QChar>, 256> DecodeCodePage1251() {
  std::array<std::optional<QChar>, 256> decoded{};
  for (std::size_t byte = 0; byte < decoded.size(); ++byte) {
    const char source = static_cast<char>(byte);
    wchar_t wide = 0;
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, &source, 1, &wide, 1) == 1) {
      decoded[byte] = QChar(static_cast<char16_t>(wide));
    }
  }
  return decoded;
}

bool EncodeCodePage1251(const QString& text, std::string& out) {
  if (text.isEmpty()) {
    return true;
  }
  // QString holds UTF-16, as wchar_t is on Windows.
  const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
  const auto length = static_cast<int>(text.size());
  // No best fit: a character without its own byte is refused, not replaced by a look-alike.
  BOOL replaced = FALSE;
  const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                       nullptr, &replaced);
  if (size <= 0 || replaced != FALSE) {
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, nullptr,
                      &replaced);
  if (replaced != FALSE) {
    return false;
  }
  out += bytes;
  return true;
}

}  // namespace tarvik::window
