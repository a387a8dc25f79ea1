#pragma once
// The clipboard as the pose list's copy commands use it: the files' text, written and never read.

#include <string_view>

namespace tarvik::win32 {

// Replaces the clipboard's content with `ansiText` as CF_TEXT and, read in the files' code page,
// as CF_UNICODETEXT. False when the text did not get
// there: another program holds the clipboard open (it is then left as it was), or memory ran out.
bool CopyTextToClipboard(std::string_view ansiText);

}  // namespace tarvik::win32
