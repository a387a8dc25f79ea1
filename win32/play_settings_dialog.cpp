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
      const PlaySettings& settings = exchange->settings;
      SetDlgItemInt(dialog, kPlayDefaultTime, static_cast<UINT>(settings.defaultTimeMs), FALSE);
      CheckDlgButton(dialog, kPlayInBetween, settings.inBetween ? BST_CHECKED : BST_UNCHECKED);
      SendDlgItemMessageW(dialog, kPlayEasing, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(L"Linear"));
      SendDlgItemMessageW(dialog, kPlayEasing, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(L"Ease in and out"));
      SendDlgItemMessageW(dialog, kPlayEasing, CB_SETCURSEL,
                          settings.easing == Easing::kEaseInOut ? 1 : 0, 0);
      EnableWindow(GetDlgItem(dialog, kPlayEasing), settings.inBetween ? TRUE : FALSE);
      CheckDlgButton(dialog, kPlayLoop, settings.loop ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kPlayInBetween && HIWORD(wParam) == BN_CLICKED) {
        // Easing shapes the in-between frames only.
        EnableWindow(GetDlgItem(dialog, kPlayEasing),
                     IsDlgButtonChecked(dialog, kPlayInBetween) == BST_CHECKED ? TRUE : FALSE);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        auto* exchange = reinterpret_cast<Exchange*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
          PlaySettings& settings = exchange->settings;
          // An empty or overlong number reads as 0; the panel pulls the time into its range.
          settings.defaultTimeMs =
              static_cast<int>(GetDlgItemInt(dialog, kPlayDefaultTime, nullptr, FALSE));
          settings.inBetween = IsDlgButtonChecked(dialog, kPlayInBetween) == BST_CHECKED;
          settings.easing = SendDlgItemMessageW(dialog, kPlayEasing, CB_GETCURSEL, 0, 0) == 1
                                ? Easing::kEaseInOut
                                : Easing::kLinear;
          settings.loop = IsDlgButtonChecked(dialog, kPlayLoop) == BST_CHECKED;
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
