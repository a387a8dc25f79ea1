#pragma once
// A dialog of the program's resources run modally over its owner: what each dialog does is its
// own, the running is this one procedure's.

#include <windows.h>

#include <functional>

namespace tarvik::win32 {

struct ModalDialog {
  // Fills the dialog when it opens.
  std::function<void(HWND dialog)> open;
  // A notification `event` of control `id`; true when it was taken.
  std::function<bool(HWND dialog, int id, int event)> changed;
  // Reads the user's answer when OK is pressed, before the dialog closes.
  std::function<void(HWND dialog)> accept;
};

// Runs dialog `resource` until OK or Cancel; true for OK.
bool RunModalDialog(HWND owner, int resource, const ModalDialog& dialog);

}  // namespace tarvik::win32
