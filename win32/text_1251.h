#pragma once
// The panel keeps names and pose lines as single-byte Windows-1251 text, as the program's files
// hold them; the window shows them through the wide calls. These convert at the controls' edge.

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::win32 {

// Every byte has a character, so converting back gives the same bytes.
std::wstring Widen(std::string_view ansi);

// Empty when some character of `text` has no single-byte form: it would not survive the files.
std::optional<std::string> Narrow(std::wstring_view text);

}  // namespace tarvik::win32
