/*
 * Runs a dialog through one shared procedure that hands its events to the caller's three
 * functions. A record on RunModalDialog's stack carries them in and the answer out.
 */
#include "win32/modal_dialog.h"

namespace tarvik::win32 {
namespace {

struct Running {
  const ModalDialog& dialog;
  bool accepted = false;
};

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before `open` runs: filling an edit there sends WM_COMMAND back here at once, which
    // reads this pointer.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<Running*>(lParam)->dialog.open(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) {
    return FALSE;
  }
  auto* running = reinterpret_cast<Running*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const int id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) {
    if (id == IDOK) {
      running->dialog.accept(dialog);
      running->accepted = true;
    }
    EndDialog(dialog, id);
    return TRUE;
  }
  return running->dialog.changed(dialog, id, HIWORD(wParam)) ? TRUE : FALSE;
}

}  // namespace

bool RunModalDialog(HWND owner, int resource, const ModalDialog& dialog) {
  Running running{dialog};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), owner, DialogProcedure,
                  reinterpret_cast<LPARAM>(&running));
  // Still false after Cancel, or when the dialog could not be made.
  return running.accepted;
}

}  // namespace tarvik::win32
