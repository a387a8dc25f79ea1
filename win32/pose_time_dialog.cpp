#include "win32/pose_time_dialog.h"

#include "win32/dialog_items.h"
#include "win32/time_dialog_ids.h"

namespace tarvik::win32 {
namespace {

struct Exchange {
  std::wstring title;
  const PoseTimeQuestion& question;
  PoseTimeChoice choice;
  bool accepted = false;
};

PoseTimeChoice Chosen(HWND dialog) {
  PoseTimeChoice choice;
  if (!Checked(dialog, kPoseTimeDefault)) {
    choice.ms = ReadMs(dialog, kPoseTimeMs);
  }
  choice.allLines = Checked(dialog, kPoseTimeAllLines);
  return choice;
}

void ShowLength(HWND dialog, const Exchange& exchange) {
  SetItemText(dialog, kPoseTimeLength, exchange.question.LengthText(Chosen(dialog)));
}

void Open(HWND dialog, const Exchange& exchange) {
  const PoseTimeQuestion& question = exchange.question;
  SetWindowTextW(dialog, exchange.title.c_str());
  SetTimeCaption(dialog, kPoseTimeCaption, TimeCaptions::kPoseTime, TimeCaptions::kMs);
  SetItemText(dialog, kPoseTimeDefault, question.DefaultText());
  SetItemText(dialog, kPoseTimeAllLines, TimeCaptions::kAllLines);
  SetMs(dialog, kPoseTimeMs, question.current.ms.value_or(question.defaultTimeMs));
  Enable(dialog, kPoseTimeMs, question.current.ms.has_value());
  Check(dialog, kPoseTimeDefault, !question.current.ms.has_value());
  Check(dialog, kPoseTimeAllLines, question.current.allLines);
  // With no line selected, every line is what there is to set.
  Enable(dialog, kPoseTimeAllLines, question.lineSelected);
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
  const int event = HIWORD(wParam);
  if ((id == kPoseTimeDefault || id == kPoseTimeAllLines) && event == BN_CLICKED) {
    Enable(dialog, kPoseTimeMs, !Checked(dialog, kPoseTimeDefault));
    ShowLength(dialog, *exchange);
    return TRUE;
  }
  if (id == kPoseTimeMs && event == EN_CHANGE) {
    ShowLength(dialog, *exchange);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) {
    if (id == IDOK) {
      exchange->choice = Chosen(dialog);
      exchange->accepted = true;
    }
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<PoseTimeChoice> AskPoseTime(HWND owner, const std::wstring& title,
                                          const PoseTimeQuestion& question) {
  Exchange exchange{title, question, question.current};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPoseTimeDialog), owner,
                  DialogProcedure, reinterpret_cast<LPARAM>(&exchange));
  if (!exchange.accepted) {
    return std::nullopt;
  }
  return exchange.choice;
}

}  // namespace tarvik::win32
