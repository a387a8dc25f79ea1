#pragma once
// The panel drawn with Win32 controls. The window keeps no state of its own: every user action
// goes to the panel through its dispatcher, and afterwards every control is set again from the
// panel, so what is on screen is always the panel's state.

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/window_rules.h"
#include "win32/passing_tip.h"

namespace tarvik {
class Control;
struct ControlPlace;
class TForm1;
}  // namespace tarvik

namespace tarvik::win32 {

class MotionWindow;
class PoseListView;
class RobotWindow;
class WindowFrontEnd;

class PanelWindow : private WindowSurface {
 public:
  PanelWindow(TForm1& form, WindowFrontEnd& frontEnd);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;
  PanelWindow(PanelWindow&&) = delete;
  PanelWindow& operator=(PanelWindow&&) = delete;

  // Creates the window and its controls, runs the start-up sequence, then shows the window at the
  // centre of the work area. A window the system will not make is a tarvik::Error saying why.
  void Start();

  [[nodiscard]] HWND Handle() const { return window_; }
  // The control shown for the panel's control of that name; nullptr when there is none.
  [[nodiscard]] HWND Find(std::string_view name) const;

  // The message loop's look at a message before it is dispatched: the menu's shortcuts first, so
  // they win over the focused control, then the dialog keys (Tab); in the Motion and Robot
  // windows the shortcuts alone. True when it was handled.
  bool PreTranslate(MSG& message);

  // Sets every control from the panel; also starts or stops the send and drain timers.
  void Refresh() { rules_.Refresh(); }

  // For the message loop: the event the port's write under way sets when it ends, to wait on
  // beside the messages; null when there is none. When it is set, the loop calls OnPortEvent.
  [[nodiscard]] HANDLE PortEvent() const;
  void OnPortEvent();

  // Beside the red square for a while: why the last connect failed, or that the port went away.
  [[nodiscard]] const PassingTip& ConnectTip() const { return connectTip_; }

  // The Motion window, once "Motion..." has made it; the Robot window, once "Robot..." has.
  [[nodiscard]] const MotionWindow* Motion() const { return motion_.get(); }
  [[nodiscard]] const RobotWindow* Robot() const { return robot_.get(); }

 private:
  enum class Kind { Label, Field, Slider, SpeedButton, Button, List, SpeedBox, Picture };
  struct Shown {
    HWND handle;
    Control* control;
    Kind kind;
    // The length limit last given to an edit: every message to a control costs a round through
    // Wine's message code, and the limit hardly ever changes.
    std::optional<std::size_t> textLimit;
    // The tooltip's text last given; nothing until the control has a tool.
    std::optional<std::string> hint;
    // The text last given to a control whose text only the panel changes (a caption).
    std::wstring text;
    // A slider's range as last given.
    std::optional<std::pair<int, int>> range;
    // Whether a field was last drawn marked.
    bool marked = false;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void BuildControls();
  void MakeControl(const ControlPlace& place);
  // Every control at its place, in its font, at the window's dpi.
  void PlaceControls();
  [[nodiscard]] bool IsModeButton(const Control& control) const;
  // The frame made to hold the client area at the window's dpi; its outer size.
  SIZE FitFrame() const;
  void SetIcons();
  // Moved to a monitor of another dpi: everything scaled anew, in the place Windows suggests.
  void OnDpiChanged(int dpi, const RECT& suggested);
  HWND Make(Control& control, Kind kind, const wchar_t* windowClass, DWORD style, RECT place,
            DWORD extendedStyle = 0, const std::wstring& text = {});
  [[nodiscard]] const Shown* ShownById(WPARAM id) const;
  [[nodiscard]] const Shown* ShownByHandle(HWND handle) const;

  // Every user action: the panel's command under its dispatcher, then a refresh.
  void Run(const std::function<void()>& command) { rules_.Run(command); }
  void OnCommand(WORD id, WORD code, HWND control);
  void OnTyped(const Shown& shown);
  [[nodiscard]] bool OnFieldKey(const Shown& shown, wchar_t key);
  void OnSlider(HWND slider);
  void OnTimer(UINT_PTR timer);
  void OnClose();
  // The windows beside this one, made the first time each is asked for.
  void ShowMotion(bool activate);
  void ShowRobot(bool activate);
  void RefreshControl(Shown& shown);
  // The focus on `control`, or inside it, goes on to the next control that can take it.
  void PassFocusOn(HWND control) const;
  void MakeHint();
  void RefreshHint();
  LRESULT Colour(HDC dc, HWND control, bool editable);

  // What the rules have the window do (panel/window_rules.h).
  void Draw() override;
  void ShowTip(std::string_view control, const std::string& text, TipText kind) override;
  void ShowMenuItem(Command command, bool enabled, bool checked) override;
  void RunTimer(WindowTimer timer, std::optional<std::chrono::milliseconds> interval) override;
  void WatchPort() override;

  TForm1& form_;
  WindowFrontEnd& frontEnd_;
  WindowRules rules_;
  HWND window_ = nullptr;
  // The window's caption as last set.
  std::wstring caption_;
  HACCEL accelerators_ = nullptr;
  // The icons given to the window, its own.
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  std::vector<Shown> shown_;
  std::unique_ptr<PoseListView> list_;
  // Made when "Motion..." first asks for it.
  std::unique_ptr<MotionWindow> motion_;
  // Made when "Robot..." first asks for it.
  std::unique_ptr<RobotWindow> robot_;
  HBRUSH fieldBrush_ = nullptr;
  HBRUSH markedBrush_ = nullptr;
  // The controls' tooltips: the panel's hints, and on the red square why the last connect failed.
  HWND hint_ = nullptr;
  PassingTip connectTip_;
  // The control that had the focus when the window was last deactivated (by a box, a dialog or
  // another program); it gets it back when the window is active again.
  HWND lastFocus_ = nullptr;
  bool refreshing_ = false;
  // The Alt held down made a shortcut (Alt+Up): its release is not a lone Alt's.
  bool altMadeShortcut_ = false;
  // The port field completes from the system's ports once it has first had the focus.
  bool portsOffered_ = false;
  bool listChanged_ = true;
  // The panel's selection as last given to the list box. A click moves the box's selection at
  // once but tells the parent only when the button comes up; a refresh in between (the field
  // left by that click checks itself first) must not put the old line back.
  std::optional<int> listSelected_;
  bool draining_ = false;
};

}  // namespace tarvik::win32
