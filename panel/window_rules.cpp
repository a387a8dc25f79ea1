/*
 * Runs the window's events on the form and then brings the surface up to date. Commands, line
 * choices and play ticks share one path through Run: dispatch, check for a lost port, refresh,
 * then tips; send ticks and port writes take shorter ones that skip the full redraw when they can.
 * The item states and the send interval last given to the surface are remembered, so that only
 * changes are passed on.
 */
#include "panel/window_rules.h"

#include "panel/main.h"

namespace tarvik {

// One entry for each command value, with ItemState's defaults matching how menu items start, so
// the first Refresh gives only those that differ.
WindowRules::WindowRules(TForm1& form, WindowSurface& surface)
    : form_(form), surface_(surface), items_(kCommandCount) {}

void WindowRules::Run(const std::function<void()>& command) {
  // Read before the command runs: a different count afterwards means that the command itself tried
  // to open a port.
  const unsigned long long attempts = form_.PortUnit.OpenAttempts();
  form_.Dispatch(command);
  // The lost port's message already stands at the red square, and the tip below is shown at the
  // same control and would replace it.
  if (LetGoOfLostPort()) {
    return;
  }
  Refresh();
  // A speed that is no number has shown its box instead, and leaves no reason to show.
  if (form_.PortUnit.OpenAttempts() != attempts && !form_.ProcessEnding()) {
    surface_.ShowTip(
        form_.Link.red.Name(),
        form_.PortUnit.PortConnected ? std::string() : form_.PortUnit.OpenFailureText(),
        TipText::kPath);
  }
  // What the user must know at once about what was just typed.
  if (const std::optional<TForm1::Notice> notice = form_.TakeNotice()) {
    surface_.ShowTip(notice->control, notice->text, TipText::kAnsi);
  }
}

void WindowRules::Run(Command command) {
  Run([this, command] { form_.Run(command); });
}

void WindowRules::Refresh() {
  if (form_.ProcessEnding()) {
    SetSendTimer(std::nullopt);
    surface_.RunTimer(WindowTimer::kPlay, std::nullopt);
    surface_.WatchPort();
    return;
  }
  surface_.Draw();
  for (const CommandRow& row : CommandTable()) {
    if (!row.menu) {
      continue;
    }
    ItemState& shown = items_[static_cast<std::size_t>(row.command)];
    const ItemState now{form_.CommandEnabled(row.command), form_.CommandChecked(row.command)};
    if (now != shown) {
      shown = now;
      surface_.ShowMenuItem(row.command, now.enabled, now.checked);
    }
  }
  // This timer fires once, so its wait is worked out anew from the present time at each refresh.
  surface_.RunTimer(WindowTimer::kPlay, form_.PlayWait(std::chrono::steady_clock::now()));
  const Timer& send = form_.SendTimer();
  SetSendTimer(send.Enabled() ? std::optional(std::chrono::milliseconds(send.Interval()))
                              : std::nullopt);
  surface_.WatchPort();
}

void WindowRules::SendTimerFired() {
  // Most ticks find the pose unchanged and draw nothing.
  const bool changed = form_.SendTick();
  if (LetGoOfLostPort()) {
    return;
  }
  // Refresh ends by watching the port, so only the quiet branch has to ask for it.
  if (changed) {
    Refresh();
  } else {
    surface_.WatchPort();
  }
}

void WindowRules::PlayTimerFired() {
  Run([this] { form_.PlayTick(std::chrono::steady_clock::now()); });
}

void WindowRules::PortWritable() {
  form_.Dispatch([this] { form_.PortUnit.Flush(); });
  if (!LetGoOfLostPort()) {
    surface_.WatchPort();
  }
}

bool WindowRules::TypeKey(Field& field, char key) {
  char applied = 0;
  form_.Dispatch([&] { applied = field.KeyPress(key); });
  // A filter that turns one character into another gives false here as well, since the toolkit
  // would type the original key.
  return applied == key;
}

void WindowRules::SelectLine(int index) {
  // Drawing may set the window's own selection and bring the event back here; the test keeps that
  // from starting another Run.
  if (index != form_.Poses().ItemIndex()) {
    Run([this, index] { form_.Poses().SetItemIndex(index); });
  }
}

bool WindowRules::Close() {
  // The order matters: once the process is ending, FormClose is not run a second time.
  if (form_.ProcessEnding() || form_.FormClose()) {
    return true;
  }
  Refresh();
  return false;
}

// True means the event is finished, with the panel redrawn and the reason shown, so callers return
// without a refresh of their own.
bool WindowRules::LetGoOfLostPort() {
  const std::optional<std::string> gone = form_.LetGoOfLostPort();
  if (!gone) {
    return false;
  }
  Refresh();
  surface_.ShowTip(form_.Link.red.Name(), *gone, TipText::kAnsi);
  return true;
}

void WindowRules::SetSendTimer(std::optional<std::chrono::milliseconds> interval) {
  if (interval != sendInterval_) {
    sendInterval_ = interval;
    surface_.RunTimer(WindowTimer::kSend, interval);
  }
}

Tooltip TooltipOf(const TForm1& form, const Control& control) {
  // Compared by address, so only this one control gets the failure text, marked as a path because
  // it may hold the system's own bytes.
  if (&control == &form.Link.red) {
    return {form.PortUnit.OpenFailureText(), TipText::kPath};
  }
  return {control.Hint(), TipText::kAnsi};
}

}  // namespace tarvik
