/*
 * Lets the user pick between the default time and a pose's own time, and whether the choice goes
 * to all lines. An unset `ms` stands for the default throughout: Open turns it into a ticked box
 * and a disabled field, and Chosen turns the ticked box back into an unset `ms`. The length text
 * is worked out again from the controls after each change to them.
 */
#include "win32/pose_time_dialog.h"

#include "win32/dialog_items.h"
#include "win32/modal_dialog.h"
#include "win32/time_dialog_ids.h"

namespace tarvik::win32 {
namespace {

// The question is borrowed, and the callbacks use it until RunModalDialog returns.
struct Exchange {
  std::wstring title;
  const PoseTimeQuestion& question;
};

PoseTimeChoice Chosen(HWND dialog) {
  PoseTimeChoice choice;
  // The number in the field is ignored while the default box is ticked, so `ms` stays unset.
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
  // The field gets a number even when the default is in use: with `ms` unset and a default of 500
  // it shows 500, disabled; with `ms` at 300 it shows 300, enabled.
  SetMs(dialog, kPoseTimeMs, question.current.ms.value_or(question.defaultTimeMs));
  Enable(dialog, kPoseTimeMs, question.current.ms.has_value());
  Check(dialog, kPoseTimeDefault, !question.current.ms.has_value());
  Check(dialog, kPoseTimeAllLines, question.current.allLines);
  // With no line selected, every line is what there is to set.
  Enable(dialog, kPoseTimeAllLines, question.lineSelected);
  ShowLength(dialog, exchange);
}

}  // namespace

std::optional<PoseTimeChoice> AskPoseTime(HWND owner, const std::wstring& title,
                                          const PoseTimeQuestion& question) {
  const Exchange exchange{title, question};
  PoseTimeChoice choice = question.current;
  const bool accepted = RunModalDialog(
      owner, kPoseTimeDialog,
      {[&](HWND dialog) { Open(dialog, exchange); },
       [&](HWND dialog, int id, int event) {
         // Both boxes enter into the choice that LengthText is given, so either click refreshes
         // the length; setting the field's state again is harmless when only the all-lines box
         // changed.
         if ((id == kPoseTimeDefault || id == kPoseTimeAllLines) && event == BN_CLICKED) {
           Enable(dialog, kPoseTimeMs, !Checked(dialog, kPoseTimeDefault));
           ShowLength(dialog, exchange);
           return true;
         }
         if (id == kPoseTimeMs && event == EN_CHANGE) {
           ShowLength(dialog, exchange);
           return true;
         }
         return false;
       },
       [&](HWND dialog) { choice = Chosen(dialog); }});
  if (!accepted) {
    return std::nullopt;
  }
  return choice;
}

}  // namespace tarvik::win32
