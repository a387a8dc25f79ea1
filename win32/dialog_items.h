#pragma once
// Small helpers for the controls of a dialog made from a resource: the Play Settings and Pose Time
// dialogs set their captions from the panel's and read their check boxes and time fields alike.

#include <windows.h>

#include <climits>
#include <string>
#include <string_view>

#include "win32/text_1251.h"

namespace tarvik::win32 {

inline void SetItemText(HWND dialog, int id, std::string_view text) {
  SetDlgItemTextW(dialog, id, Widen(text).c_str());
}
// "Default time" and "ms" make "Default time (ms)".
inline void SetTimeCaption(HWND dialog, int id, std::string_view caption, std::string_view unit) {
  std::string text(caption);
  text += " (";
  text += unit;
  text += ')';
  SetItemText(dialog, id, text);
}
inline bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
inline void Check(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}
inline void Enable(HWND dialog, int id, bool enabled) {
  EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}
inline void SetMs(HWND dialog, int id, int ms) {
  SetDlgItemInt(dialog, id, static_cast<UINT>(ms), FALSE);
}
// An empty field reads as 0 and an overlong one as far too long; the panel pulls either into
// range.
inline int ReadMs(HWND dialog, int id) {
  BOOL read = FALSE;
  const UINT value = GetDlgItemInt(dialog, id, &read, FALSE);
  if (read == FALSE) {
    return GetWindowTextLengthW(GetDlgItem(dialog, id)) == 0 ? 0 : INT_MAX;
  }
  return value > static_cast<UINT>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

}  // namespace tarvik::win32
