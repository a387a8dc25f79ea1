#include "win32/play_settings_dialog.h"

#include "win32/play_settings_dialog_ids.h"

namespace tarvik::win32 {
namespace {

struct Exchange {
  std::wstring title;
  PlaySettings settings;
  bool accepted = false;
};

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* exchange = reinterpret_cast<Exchange*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, exchange->title.c_str());
      SetDlgItemInt(dialog, kPlayInterval, static_cast<UINT>(exchange->settings.intervalMs), FALSE);
      SetDlgItemInt(dialog, kPlaySteps, static_cast<UINT>(exchange->settings.steps), FALSE);
      CheckDlgButton(dialog, kPlayLoop, exchange->settings.loop ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        auto* exchange = reinterpret_cast<Exchange*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
          // An empty or overlong number reads as 0; the panel pulls every value into its range.
          exchange->settings.intervalMs =
              static_cast<int>(GetDlgItemInt(dialog, kPlayInterval, nullptr, FALSE));
          exchange->settings.steps =
              static_cast<int>(GetDlgItemInt(dialog, kPlaySteps, nullptr, FALSE));
          exchange->settings.loop = IsDlgButtonChecked(dialog, kPlayLoop) == BST_CHECKED;
          exchange->accepted = true;
        }
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<PlaySettings> AskPlaySettings(HWND owner, const std::wstring& title,
                                            const PlaySettings& current) {
  Exchange exchange{title, current};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPlaySettingsDialog), owner,
                  DialogProcedure, reinterpret_cast<LPARAM>(&exchange));
  if (!exchange.accepted) {
    return std::nullopt;
  }
  return exchange.settings;
}

}  // namespace tarvik::win32
