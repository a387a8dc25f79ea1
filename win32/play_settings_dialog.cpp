/*
 * Fills the dialog from the question's current settings, runs it modally through three callbacks
 * (open, command, accept), and reads the controls back into a fresh PlaySettings. While the dialog
 * is up, the controls hold the working state: the length text and the accepted answer both come
 * from Chosen, so they follow the same reading of the controls.
 */
#include "win32/play_settings_dialog.h"

#include "win32/dialog_items.h"
#include "win32/modal_dialog.h"
#include "win32/time_dialog_ids.h"

namespace tarvik::win32 {
namespace {

// Holds the question by reference, so it must not outlive the AskPlaySettings call that builds it.
struct Exchange {
  std::wstring title;
  const PlaySettingsQuestion& question;
};

// Reads the easing even while its box is disabled, so switching in-between off does not lose the
// easing picked earlier.
PlaySettings Chosen(HWND dialog) {
  PlaySettings settings;
  settings.defaultTimeMs = ReadMs(dialog, kPlayDefaultTime);
  settings.inBetween = Checked(dialog, kPlayInBetween);
  // With nothing selected, CB_GETCURSEL gives CB_ERR (-1), which is passed on to EasingOfEntry as
  // it is.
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
    // The widened text is a temporary that lives until this call returns; that is enough because
    // the send is synchronous.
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
  // Comes last because Chosen reads the controls, which must all be filled by then.
  ShowLength(dialog, exchange);
}

}  // namespace

std::optional<PlaySettings> AskPlaySettings(HWND owner, const std::wstring& title,
                                            const PlaySettingsQuestion& question) {
  const Exchange exchange{title, question};
  // Only the accept callback overwrites this.
  PlaySettings settings = question.current;
  const bool accepted =
      RunModalDialog(owner, kPlaySettingsDialog,
                     {[&](HWND dialog) { Open(dialog, exchange); },
                      [&](HWND dialog, int id, int event) {
                        if (id == kPlayInBetween && event == BN_CLICKED) {
                          Enable(dialog, kPlayEasing, Checked(dialog, kPlayInBetween));
                          return true;
                        }
                        // EN_CHANGE arrives after the edit has taken the new text, so the length
                        // follows each edit.
                        if (id == kPlayDefaultTime && event == EN_CHANGE) {
                          ShowLength(dialog, exchange);
                          return true;
                        }
                        return false;
                      },
                      [&](HWND dialog) { settings = Chosen(dialog); }});
  if (!accepted) {
    return std::nullopt;
  }
  return settings;
}

}  // namespace tarvik::win32
