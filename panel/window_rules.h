#pragma once
// What both windows do around every command and event, whatever their toolkit. A window draws the
// panel, and sets its tips and timers, as a WindowSurface; it hands each of its toolkit's events
// to WindowRules, which runs it under the panel's dispatcher and decides what is shown after it.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/commands.h"

namespace tarvik {

class Control;
class Field;
class TForm1;

// What a text handed to the window is: the panel's single-byte text, or one that names where the
// port was looked for, a path's bytes as the system gave them.
enum class TipText { kAnsi, kPath };

// The window's two timers: the send timer ticks over and over, the play's fires once.
enum class WindowTimer { kSend, kPlay };

// What a window does for its rules, in its toolkit.
class WindowSurface {
 public:
  WindowSurface() = default;
  virtual ~WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;
  WindowSurface(WindowSurface&&) = delete;
  WindowSurface& operator=(WindowSurface&&) = delete;

  // Every control, the caption and the tooltips (TooltipOf) set again from the panel, and the
  // Motion window, once made, too.
  virtual void Draw() = 0;
  // The passing tip beside the control of that name for a few seconds; an empty text hides it,
  // and a name the window does not show is passed over.
  virtual void ShowTip(std::string_view control, const std::string& text, TipText kind) = 0;
  // A menu item's state, given only when it changes: every item starts enabled and unchecked.
  virtual void ShowMenuItem(Command command, bool enabled, bool checked) = 0;
  // The timer running with `interval` (for the play's, due once after it), or stopped with
  // nothing. The send timer's is given only when it changes, the play's after every event.
  virtual void RunTimer(WindowTimer timer, std::optional<std::chrono::milliseconds> interval) = 0;
  // The port's writing watched as far as the panel's port wants it, and not once the run ended.
  virtual void WatchPort() = 0;
};

class WindowRules {
 public:
  WindowRules(TForm1& form, WindowSurface& surface);

  // Every user action: `command` under the panel's dispatcher, then everything shown again. A
  // port whose device went away is let go of and said so beside the red square; whatever tried a
  // port and left it closed says why there; the panel's notice stands beside its control.
  void Run(const std::function<void()>& command);
  // A menu item or its key.
  void Run(Command command);
  // Everything set again from the panel: the controls, the menu items, the timers and the port's
  // watch. Once the run has ended nothing reaches the panel any more: the timers only stop.
  void Refresh();

  // The toolkit's events: the send timer's tick, the play timer's time, the port ready to write.
  void SendTimerFired();
  void PlayTimerFired();
  void PortWritable();

  // A key typed into `field`, before the field takes it: whether it is typed. A key the field's
  // filter discards, or would replace by another, is not.
  bool TypeKey(Field& field, char key);
  // The user chose line `index` of the pose list, -1 for none; nothing when it is the panel's
  // choice already, as when the list moved its selection by itself.
  void SelectLine(int index);
  // The user closes the window: the exit sequence runs, and true means the window goes. A refused
  // exit keeps it, drawn again.
  bool Close();

 private:
  bool LetGoOfLostPort();
  void SetSendTimer(std::optional<std::chrono::milliseconds> interval);

  struct ItemState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const ItemState&, const ItemState&) = default;
  };

  TForm1& form_;
  WindowSurface& surface_;
  // What each menu item shows, by its command's value: every call into a menu costs, on Wine a
  // round through its message code, so only a change is given.
  std::vector<ItemState> items_;
  std::optional<std::chrono::milliseconds> sendInterval_;
};

// A control's tooltip: the panel's hint, but on the red square why the last connect failed, which
// names where the port was looked for.
struct Tooltip {
  std::string text;
  TipText kind = TipText::kAnsi;
};
Tooltip TooltipOf(const TForm1& form, const Control& control);

}  // namespace tarvik
