#include "win32/play_settings_dialog.h"

#include "win32/dialog_items.h"
#include "win32/time_dialog_ids.h"

namespace tarvik::win32 {
namespace {

struct Exchange {
  std::wstring title;
  const PlaySettingsQuestion& question;
  PlaySettings settings;
  bool accepted = false;
};

PlaySettings Chosen(HWND dialog) {
  PlaySettings settings;
  settings.defaultTimeMs = ReadMs(dialog, kPlayDefaultTime);
  settings.inBetween = Checked(dialog, kPlayInBetween);
  settings.easing =
      EasingOfEntry(static_cast<int>(SendDlgItemMessageW(dialog, kPlayEasing, CB_GETCURSEL, 0, 0)));
  settings.loop = Checked(dialog, kPlayLoop);
  return settings;
}

void ShowLength(HWND dialog, const Exchange& exchange) {
  SetItemText(dialog, kPlayLength, exchange.question.LengthText(Chosen(dialog)));
}

void Open(HWND dialog, const Exchange& exchange) {
  SetWindowTextW(dialog, exchange.title.c_str());
  SetTimeCaption(dialog, kPlayDefaultTimeCaption, TimeCaptions::kDefaultTime, TimeCaptions::kMs);
  SetItemText(dialog, kPlayInBetween, TimeCaptions::kInBetween);
  SetItemText(dialog, kPlayEasingCaption, TimeCaptions::kEasing);
  SetItemText(dialog, kPlayLoop, TimeCaptions::kLoop);
  for (const std::string_view entry : TimeCaptions::kEasings) {
    SendDlgItemMessageW(dialog, kPlayEasing, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(Widen(entry).c_str()));
  }
  const PlaySettings& settings = exchange.question.current;
  SetMs(dialog, kPlayDefaultTime, settings.defaultTimeMs);
  Check(dialog, kPlayInBetween, settings.inBetween);
  SendDlgItemMessageW(dialog, kPlayEasing, CB_SETCURSEL,
                      static_cast<WPARAM>(EasingEntry(settings.easing)), 0);
  // Easing shapes the in-between frames only.
  Enable(dialog, kPlayEasing, settings.inBetween);
  Check(dialog, kPlayLoop, settings.loop);
  ShowLength(dialog, exchange);
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    Open(dialog, *reinterpret_cast<Exchange*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) {
    return FALSE;
  }
  auto* exchange = reinterpret_cast<Exchange*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const int id = LOWORD(wParam);
  if (id == kPlayInBetween && HIWORD(wParam) == BN_CLICKED) {
    Enable(dialog, kPlayEasing, Checked(dialog, kPlayInBetween));
    return TRUE;
  }
  if (id == kPlayDefaultTime && HIWORD(wParam) == EN_CHANGE) {
    ShowLength(dialog, *exchange);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) {
    if (id == IDOK) {
      exchange->settings = Chosen(dialog);
      exchange->accepted = true;
    }
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<PlaySettings> AskPlaySettings(HWND owner, const std::wstring& title,
                                            const PlaySettingsQuestion& question) {
  Exchange exchange{title, question, question.current};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPlaySettingsDialog), owner,
                  DialogProcedure, reinterpret_cast<LPARAM>(&exchange));
  if (!exchange.accepted) {
    return std::nullopt;
  }
  return exchange.settings;
}

}  // namespace tarvik::win32
