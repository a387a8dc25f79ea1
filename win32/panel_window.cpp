#include "win32/panel_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <tuple>

#include "base/error.h"
#include "panel/layout.h"
#include "panel/main.h"
#include "win32/controls_win32.h"
#include "win32/fonts.h"
#include "win32/glossy_square.h"
#include "win32/menu.h"
#include "win32/motion_window.h"
#include "win32/port_names.h"
#include "win32/pose_list_view.h"
#include "win32/program_resources.h"
#include "win32/robot_window.h"
#include "win32/screen_scale.h"
#include "win32/text_1251.h"
#include "win32/window_front_end.h"

namespace tarvik::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"TarvikControllerWindow";
// An application's window, unowned: it has a taskbar button and an Alt+Tab entry, so it can be
// brought back from behind others, and a minimize box to go with the button.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;
constexpr WORD kFirstControlId = 1000;
constexpr UINT_PTR kSendTimer = 1;
constexpr UINT_PTR kDrainTimer = 2;
// One-shot, at the deadline of a play's next move.
constexpr UINT_PTR kPlayTimer = 3;
// One-shot: the connect tip's time is up.
constexpr UINT_PTR kTipTimer = 4;
// Posted by Start: the tooltips are made.
constexpr UINT kMakeHints = WM_APP + 3;
// A port that wants to write with no write under way to wait on (a write time-out let nothing
// through) is looked at again this soon; Flush only reaps what has completed, so this never
// blocks.
constexpr UINT kDrainIntervalMs = 15;
// The failure texts and the lower limit's notice run long; they wrap rather than cross the
// screen.
constexpr int kHintWidth = 320;
constexpr COLORREF kFieldBackground = RGB(0xC0, 0xC0, 0xC0);
// A field whose text needs a look (panel's Field::Marked): the grey tinted red.
constexpr COLORREF kMarkedFieldBackground = RGB(0xF0, 0xA0, 0xA0);

RECT Place(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetTextIfChanged(HWND control, const std::wstring& text) {
  if (TextOf(control) != text) {
    SetWindowTextW(control, text.c_str());
  }
}

// An edit's text set again keeps the caret where the user left it.
void SetEditText(HWND edit, const std::wstring& text) {
  if (TextOf(edit) == text) {
    return;
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SetWindowTextW(edit, text.c_str());
  SendMessageW(edit, EM_SETSEL, start, end);
}

SIZE TextExtent(const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, UiFont());
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size;
}

// The closed box is as high as the fields: its selection field takes what the frame leaves. The
// box settles its frame only once it is shown, so it is measured again until it fits.
void FitClosedHeight(HWND box, int height) {
  // What is set, not what is read back: Wine reads back two pixels more than was set.
  auto field = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, WPARAM(-1), 0));
  for (int round = 0; round < 3; ++round) {
    RECT closed;
    GetWindowRect(box, &closed);
    const int off = height - (closed.bottom - closed.top);
    if (off == 0) {
      return;
    }
    field += off;
    SendMessageW(box, CB_SETITEMHEIGHT, WPARAM(-1), field);
  }
}

// The system's reason for the last failed call, in its own words.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length != 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) {
    reason.pop_back();
  }
  if (reason.empty()) {
    reason = L"error " + std::to_wstring(code);
  }
  return Narrow(reason).value_or("error " + std::to_string(code));
}

[[noreturn]] void CannotMakeWindow() {
  throw Error("The window cannot be made: " + LastErrorText());
}

void Register(HINSTANCE instance, WNDPROC procedure) {
  static bool registered = false;
  if (registered) {
    return;
  }
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterControlClasses(instance);
  WNDCLASSEXW window{};
  window.cbSize = sizeof(window);
  window.lpfnWndProc = procedure;
  window.hInstance = instance;
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The program's icon where it has one; the tests' programs show the system's.
  window.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
  if (window.hIcon != nullptr) {
    window.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
  } else {
    window.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  }
  window.hbrBackground = GetSysColorBrush(COLOR_MENU);
  window.lpszClassName = kWindowClass;
  if (RegisterClassExW(&window) == 0) {
    CannotMakeWindow();
  }
  registered = true;
}

}  // namespace

PanelWindow::PanelWindow(TForm1& form, WindowFrontEnd& frontEnd)
    : form_(form),
      frontEnd_(frontEnd),
      rules_(form, *this),
      fieldBrush_(CreateSolidBrush(kFieldBackground)),
      markedBrush_(CreateSolidBrush(kMarkedFieldBackground)) {
  list_ = std::make_unique<PoseListView>(
      [this] { return form_.Poses().Count(); },
      [this](int index) { return form_.Poses().Lines()[static_cast<std::size_t>(index)]; });
  form_.Poses().OnInvalidate = [this] { listChanged_ = true; };
  frontEnd_.BeforeModal = [this] { Refresh(); };
  frontEnd_.OnShowMotion = [this] { ShowMotion(true); };
  frontEnd_.OnShowRobot = [this] { ShowRobot(true); };
}

void PanelWindow::ShowMotion(bool activate) {
  if (!motion_) {
    motion_ = std::make_unique<MotionWindow>(
        form_, [this](const std::function<void()>& command) { Run(command); }, window_);
  }
  motion_->Open(activate);
}

void PanelWindow::ShowRobot(bool activate) {
  if (!robot_) {
    robot_ = std::make_unique<RobotWindow>(form_, window_);
  }
  robot_->Open(activate);
}

PanelWindow::~PanelWindow() {
  form_.Poses().OnInvalidate = nullptr;
  frontEnd_.BeforeModal = nullptr;
  frontEnd_.OnShowMotion = nullptr;
  frontEnd_.OnShowRobot = nullptr;
  // Owned by the main window: they go first.
  motion_.reset();
  robot_.reset();
  frontEnd_.SetWindow(nullptr);
  if (window_ != nullptr) {
    // Tearing the controls down moves the focus; none of that may reach the panel.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (accelerators_ != nullptr) {
    DestroyAcceleratorTable(accelerators_);
  }
  DeleteObject(fieldBrush_);
  DeleteObject(markedBrush_);
  for (HICON icon : {bigIcon_, smallIcon_}) {
    if (icon != nullptr) {
      DestroyIcon(icon);
    }
  }
}

void PanelWindow::Start() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  Register(instance, &PanelWindow::Procedure);
  const int clientWidth = Scaled(tarvik::kClientWidth);
  const int clientHeight = Scaled(tarvik::kClientHeight);
  RECT frame = Place(0, 0, clientWidth, clientHeight);
  AdjustWindowRectEx(&frame, kWindowStyle, TRUE, kWindowExStyle);
  const MenuBar menu = BuildMenuBar();
  accelerators_ = menu.accelerators;
  // The procedure finds this object from the window's first message on (WM_NCCREATE).
  caption_ = Widen(form_.Caption());
  if (CreateWindowExW(kWindowExStyle, kWindowClass, caption_.c_str(), kWindowStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                      menu.bar, instance, this) == nullptr) {
    window_ = nullptr;
    DestroyMenu(menu.bar);
    CannotMakeWindow();
  }
  frontEnd_.SetWindow(window_);
  // Aware of each monitor's dpi, the window draws at that of the monitor it was made on, which
  // the system's need not be; the frame is fitted to it below.
  SetScreenDpi(static_cast<int>(GetDpiForWindow(window_)));
  // The start-up sequence first: the controls are then made as the panel has them, in its
  // layout, so the first refresh finds next to nothing to set.
  form_.Dispatch([this] { form_.FormCreate(); });
  BuildControls();
  connectTip_.Create(window_, kTipTimer);
  Refresh();

  SetIcons();

  const SIZE outer = FitFrame();
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  SetWindowPos(window_, nullptr, area.left + ((area.right - area.left) - outer.cx) / 2,
               area.top + ((area.bottom - area.top) - outer.cy) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOW);
  FitClosedHeight(Find(form_.Link.speed.Name()),
                  Scaled(FindPlace(form_.Link.speed.Name())->normal.height));
  UpdateWindow(window_);
  // The windows left open at the last exit come back, behind this one's keys.
  if (form_.MotionOpen) {
    form_.Dispatch([this] { ShowMotion(false); });
  }
  if (form_.RobotOpen) {
    form_.Dispatch([this] { ShowRobot(false); });
  }
  // The tooltips are wanted only once the pointer rests on a control: made after the window is
  // on the screen, they keep their tools' cost out of the start.
  PostMessageW(window_, kMakeHints, 0, 0);
}

SIZE PanelWindow::FitFrame() const {
  // A menu bar that wrapped, or a frame of another size than asked for, is made up for now.
  RECT client;
  GetClientRect(window_, &client);
  RECT outer;
  GetWindowRect(window_, &outer);
  const int width = (outer.right - outer.left) + Scaled(tarvik::kClientWidth) - client.right;
  const int height = (outer.bottom - outer.top) + Scaled(tarvik::kClientHeight) - client.bottom;
  SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return {width, height};
}

void PanelWindow::SetIcons() {
  // The caption's and the taskbar's icon at the sizes the system draws them at this dpi; the
  // tests' programs, which have no icon of their own, show the system's.
  const int dpi = ScreenDpi();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const auto& [which, across, down] : {std::tuple(ICON_BIG, SM_CXICON, SM_CYICON),
                                            std::tuple(ICON_SMALL, SM_CXSMICON, SM_CYSMICON)}) {
    const int width = GetSystemMetricsForDpi(across, dpi);
    const int height = GetSystemMetricsForDpi(down, dpi);
    auto* icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, width, height, 0));
    if (icon == nullptr) {
      icon = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, width, height, 0));
    }
    SendMessageW(window_, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
    HICON& kept = which == ICON_BIG ? bigIcon_ : smallIcon_;
    if (kept != nullptr) {
      DestroyIcon(kept);
    }
    kept = icon;
  }
}

void PanelWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  SetScreenDpi(dpi);
  PlaceControls();
  SetIcons();
  if (hint_ != nullptr) {
    SendMessageW(hint_, TTM_SETMAXTIPWIDTH, 0, Scaled(kHintWidth));
  }
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FitFrame();
  FitClosedHeight(Find(form_.Link.speed.Name()),
                  Scaled(FindPlace(form_.Link.speed.Name())->normal.height));
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void PanelWindow::PlaceControls() {
  for (const Shown& shown : shown_) {
    const ControlPlace* place = FindPlace(shown.control->Name());
    if (place == nullptr) {
      continue;
    }
    const Rect& at = place->normal;
    RECT rect = ScaledPlace(at.left, at.top, at.width, at.height);
    HFONT font = UiFont();
    switch (shown.kind) {
      case Kind::Label: {
        const SIZE size = TextExtent(shown.text);
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
        break;
      }
      case Kind::Slider: {
        const auto& slider = *static_cast<const Slider*>(shown.control);
        rect.left = Scaled(slider.Left());
        rect.right = Scaled(slider.Left() + slider.Width());
        break;
      }
      case Kind::SpeedBox:
        rect.bottom += Scaled(static_cast<int>(SpeedBox::kItems.size()) * 14);
        break;
      case Kind::SpeedButton:
        if (IsModeButton(*shown.control)) {
          font = ModeButtonFont();
        }
        break;
      case Kind::List:
        SendMessageW(shown.handle, LB_SETITEMHEIGHT, 0, Scaled(kListLineHeight));
        break;
      case Kind::Field:
        SendMessageW(shown.handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(Scaled(1), Scaled(1)));
        break;
      case Kind::Button:
      case Kind::Picture:
        break;
    }
    SendMessageW(shown.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(shown.handle, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool PanelWindow::IsModeButton(const Control& control) const {
  const ModeButtons& modes = form_.Modes;
  return &control == &modes.automatic || &control == &modes.step || &control == &modes.replay ||
         &control == &modes.send;
}

HWND PanelWindow::Make(Control& control, Kind kind, const wchar_t* windowClass, DWORD style,
                       RECT place, DWORD extendedStyle, const std::wstring& text) {
  const auto id = static_cast<WORD>(kFirstControlId + shown_.size());
  // Made with the panel's text and state, which the first refresh then finds already set.
  // Clipped by its siblings, so that a control drawn over another (a name field over its caption)
  // is not painted over by the one beneath.
  style |= WS_CHILD | WS_CLIPSIBLINGS | (control.Visible() ? WS_VISIBLE : 0) |
           (control.Enabled() ? 0 : WS_DISABLED);
  HWND handle = CreateWindowExW(extendedStyle, windowClass, text.c_str(), style, place.left,
                                place.top, place.right - place.left, place.bottom - place.top,
                                window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (handle == nullptr) {
    CannotMakeWindow();
  }
  SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  shown_.push_back({handle, &control, kind, std::nullopt, std::nullopt, text, std::nullopt});
  return handle;
}

void PanelWindow::BuildControls() {
  // The controls are made in the table's order, which is the Tab order, except that each label
  // that names a control is made right before it, so that a screen reader names the control by
  // it (labels take no focus, so the Tab order stays the table's). Win32 draws the first-made
  // sibling on top, so a row's name field, made before the caption of the row's slider, covers
  // that caption as the table wants. The calibration layout moves only the sliders, which follow
  // the panel at every refresh. A control only the calibration layout shows is made only in it.
  const bool calibration = form_.CalibrationMode();
  const auto made = [calibration](const ControlPlace& place) {
    return calibration || place.shownNormal || !place.shownCalibration;
  };
  for (const ControlPlace& place : kLayout) {
    if (!made(place) || IsCaption(place.name)) {
      continue;
    }
    if (const Caption* caption = FindCaption(place.name); caption != nullptr) {
      MakeControl(*FindPlace(caption->label));
    }
    MakeControl(place);
  }
}

void PanelWindow::MakeControl(const ControlPlace& place) {
  constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
  Control* control = form_.FindControl(place.name);
  const RECT rect =
      ScaledPlace(place.normal.left, place.normal.top, place.normal.width, place.normal.height);
  if (auto* label = dynamic_cast<Label*>(control)) {
    const std::wstring caption = Widen(label->Caption());
    const SIZE size = TextExtent(caption);
    Make(*label, Kind::Label, WC_STATICW, SS_LEFT | SS_NOPREFIX,
         Place(rect.left, rect.top, size.cx, size.cy), 0, caption);
  } else if (auto* field = dynamic_cast<Field*>(control)) {
    HWND edit =
        Make(*field, Kind::Field, WC_EDITW, kEdit, rect, WS_EX_CLIENTEDGE, Widen(field->Text()));
    // Narrow margins: a limit field is only as wide as four digits.
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(Scaled(1), Scaled(1)));
    WatchField(edit);
  } else if (auto* slider = dynamic_cast<Slider*>(control)) {
    Make(*slider, Kind::Slider, TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, rect);
  } else if (auto* speedButton = dynamic_cast<SpeedButton*>(control)) {
    HWND handle = Make(*speedButton, Kind::SpeedButton, kSpeedButtonClass, 0, rect, 0,
                       Widen(speedButton->Caption()));
    if (IsModeButton(*speedButton)) {
      SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(ModeButtonFont()), FALSE);
    }
  } else if (auto* button = dynamic_cast<Button*>(control)) {
    Make(*button, Kind::Button, WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, rect, 0,
         Widen(button->Caption()));
  } else if (control == &form_.Poses()) {
    list_->Attach(
        Make(form_.Poses(), Kind::List, WC_LISTBOXW, PoseListView::kStyle, rect, WS_EX_CLIENTEDGE));
  } else if (auto* box = dynamic_cast<SpeedBox*>(control)) {
    // Created as high as the open list; the closed box is fitted once shown.
    RECT open = rect;
    open.bottom += Scaled(static_cast<int>(SpeedBox::kItems.size()) * 14);
    HWND handle = Make(*box, Kind::SpeedBox, WC_COMBOBOXW,
                       WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, open);
    for (const std::string_view item : SpeedBox::kItems) {
      SendMessageW(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
  } else if (auto* picture = dynamic_cast<Picture*>(control)) {
    HWND handle = Make(*picture, Kind::Picture, kPictureClass, 0, rect);
    const SquareColour colour =
        picture == &form_.Link.red ? SquareColour::Red : SquareColour::Green;
    SetWindowLongPtrW(handle, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  }
}

void PanelWindow::MakeHint() {
  hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hint_, TTM_SETMAXTIPWIDTH, 0, Scaled(kHintWidth));
}

void PanelWindow::RefreshHint() {
  if (hint_ == nullptr) {
    return;
  }
  for (Shown& shown : shown_) {
    // A control gets its tool once it is shown with a text: a normal run never makes the hidden
    // calibration controls' tools, each of which costs a round through Wine's message code.
    if (!shown.control->Visible()) {
      continue;
    }
    const std::string text = TooltipOf(form_, *shown.control).text;
    if (shown.hint ? *shown.hint == text : text.empty()) {
      continue;
    }
    std::wstring wide = Widen(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(shown.handle);
    tool.lpszText = wide.data();
    SendMessageW(hint_, shown.hint ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
    shown.hint = text;
  }
}

HWND PanelWindow::Find(std::string_view name) const {
  for (const Shown& shown : shown_) {
    if (shown.control->Name() == name) {
      return shown.handle;
    }
  }
  return nullptr;
}

const PanelWindow::Shown* PanelWindow::ShownById(WPARAM id) const {
  const std::size_t index = id - kFirstControlId;
  return id >= kFirstControlId && index < shown_.size() ? &shown_[index] : nullptr;
}

const PanelWindow::Shown* PanelWindow::ShownByHandle(HWND handle) const {
  for (const Shown& shown : shown_) {
    if (shown.handle == handle) {
      return &shown;
    }
  }
  return nullptr;
}

bool PanelWindow::PreTranslate(MSG& message) {
  // The menu's keys work in the Motion and Robot windows too, as they do in every control of
  // this one.
  const bool inSide = window_ != nullptr && ((motion_ && message.hwnd == motion_->Handle()) ||
                                             (robot_ && message.hwnd == robot_->Handle()));
  if (!inSide && (window_ == nullptr ||
                  (message.hwnd != window_ && IsChild(window_, message.hwnd) == FALSE))) {
    return false;
  }
  // A shortcut held with Alt (Alt+Up) is the system's key down, which the accelerator takes: the
  // window's default never sees it, and on the Alt's release would take the Alt for one pressed
  // alone and put the menu bar in menu mode (the next Down would open File). The release of an
  // Alt that made a shortcut goes no further.
  if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU &&
      (message.lParam & (1L << 30)) == 0) {
    altMadeShortcut_ = false;
  }
  if (altMadeShortcut_ && message.wParam == VK_MENU &&
      (message.message == WM_SYSKEYUP || message.message == WM_KEYUP)) {
    altMadeShortcut_ = false;
    return true;
  }
  if (TranslateAcceleratorW(window_, accelerators_, &message) != 0) {
    altMadeShortcut_ = altMadeShortcut_ || message.message == WM_SYSKEYDOWN;
    return true;
  }
  return !inSide && IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK PanelWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<PanelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT PanelWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_HSCROLL:
      OnSlider(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case kFieldKey:
      if (const Shown* shown = ShownById(wParam); shown != nullptr) {
        return OnFieldKey(*shown, static_cast<wchar_t>(lParam)) ? 1 : 0;
      }
      return 1;
    case kFieldLeft:
      if (const Shown* shown = ShownById(wParam); shown != nullptr && !refreshing_) {
        auto* field = static_cast<Field*>(shown->control);
        Run([field] { field->FocusLeave(); });
      }
      return 0;
    case kMakeHints:
      if (hint_ == nullptr && !form_.ProcessEnding()) {
        MakeHint();
        RefreshHint();
      }
      return 0;
    case WM_MEASUREITEM:
      PoseListView::Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      list_->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), true);
    case WM_CTLCOLORSTATIC:
      return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), false);
    case WM_ACTIVATE:
      // A box or dialog takes the focus away; once it is gone the control that had it gets it
      // back, not the window itself (as the default would), so typing goes on where it was.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        lastFocus_ = focused != nullptr && IsChild(window_, focused) != FALSE ? focused : nullptr;
      } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) != FALSE &&
                 IsWindowEnabled(lastFocus_) != FALSE && IsWindowVisible(lastFocus_) != FALSE) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends the process once this returns: the exit sequence runs now.
      if (wParam != FALSE && !form_.ProcessEnding()) {
        form_.FormClose();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT PanelWindow::Colour(HDC dc, HWND control, bool editable) {
  const Shown* shown = ShownByHandle(control);
  // A disabled field (the port while connected) asks as a static does; it stays grey.
  const bool field = editable || (shown != nullptr && shown->kind == Kind::Field) ||
                     GetParent(control) == Find(form_.Link.speed.Name());
  if (field) {
    SetTextColor(dc,
                 IsWindowEnabled(control) != FALSE ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    const bool marked = shown != nullptr && shown->kind == Kind::Field &&
                        static_cast<const Field*>(shown->control)->Marked();
    SetBkColor(dc, marked ? kMarkedFieldBackground : kFieldBackground);
    return reinterpret_cast<LRESULT>(marked ? markedBrush_ : fieldBrush_);
  }
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_MENU));
}

void PanelWindow::ShowTip(std::string_view control, const std::string& text, TipText /*kind*/) {
  if (HWND anchor = Find(control); anchor != nullptr) {
    connectTip_.ShowBeside(anchor, Widen(text));
  }
}

void PanelWindow::OnCommand(WORD id, WORD code, HWND control) {
  if (const std::optional<Command> command = CommandOfMenuItem(id); command && control == nullptr) {
    rules_.Run(*command);
    return;
  }
  const Shown* shown = ShownById(id);
  if (shown == nullptr || refreshing_) {
    return;
  }
  switch (shown->kind) {
    case Kind::Button:
    case Kind::SpeedButton:
      if (code == BN_CLICKED) {
        auto* button = static_cast<Button*>(shown->control);
        Run([button] { button->Click(); });
      }
      break;
    case Kind::Picture:
      if (code == STN_DBLCLK) {
        auto* picture = static_cast<Picture*>(shown->control);
        Run([picture] { picture->DoubleClick(); });
      }
      break;
    case Kind::Field:
      if (code == EN_CHANGE) {
        OnTyped(*shown);
      } else if (code == EN_SETFOCUS && shown->control == &form_.Link.port && !portsOffered_) {
        portsOffered_ = true;
        CompletePortNames(control);
      }
      break;
    case Kind::List:
      if (code == LBN_SELCHANGE) {
        rules_.SelectLine(static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
      } else if (code == LBN_DBLCLK) {
        Run([this] { form_.Poses().DoubleClick(); });
      }
      break;
    case Kind::SpeedBox:
      if (code == CBN_SELCHANGE) {
        const auto index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
        Run([this, index] { form_.Link.speed.SetItemIndex(index); });
      } else if (code == CBN_EDITCHANGE) {
        OnTyped(*shown);
      }
      break;
    case Kind::Label:
    case Kind::Slider:
      break;
  }
}

void PanelWindow::OnTyped(const Shown& shown) {
  const std::optional<std::string> ansi = Narrow(TextOf(shown.handle));
  if (!ansi) {
    // A character the files cannot hold is refused by drawing the panel's text again.
    Refresh();
    return;
  }
  if (shown.kind == Kind::SpeedBox) {
    Run([this, &ansi] { form_.Link.speed.SetText(*ansi); });
  } else {
    auto* field = static_cast<Field*>(shown.control);
    Run([field, &ansi] { field->SetText(*ansi); });
  }
}

bool PanelWindow::OnFieldKey(const Shown& shown, wchar_t key) {
  char typed = Field::kBackspace;
  if (key != VK_BACK) {
    const std::optional<std::string> ansi = Narrow(std::wstring(1, key));
    if (!ansi || ansi->size() != 1) {
      return false;
    }
    typed = ansi->front();
  }
  return rules_.TypeKey(*static_cast<Field*>(shown.control), typed);
}

void PanelWindow::OnSlider(HWND slider) {
  const Shown* shown = ShownByHandle(slider);
  if (shown == nullptr || shown->kind != Kind::Slider || refreshing_) {
    return;
  }
  auto* control = static_cast<Slider*>(shown->control);
  const auto position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
  if (position != control->Position()) {
    Run([control, position] { control->SetPosition(position); });
  }
}

void PanelWindow::OnTimer(UINT_PTR timer) {
  if (timer == kSendTimer) {
    rules_.SendTimerFired();
  } else if (timer == kDrainTimer) {
    OnPortEvent();
  } else if (timer == kTipTimer) {
    connectTip_.Hide();
  } else if (timer == kPlayTimer) {
    // One-shot: the rules set it again for the next move.
    KillTimer(window_, kPlayTimer);
    rules_.PlayTimerFired();
  }
}

void PanelWindow::OnClose() {
  // The exit sequence runs; the window goes with the message loop's end, or stays when the exit
  // is refused.
  rules_.Close();
}

HANDLE PanelWindow::PortEvent() const {
  return form_.ProcessEnding() ? nullptr : static_cast<HANDLE>(form_.PortUnit.WriteEvent());
}

void PanelWindow::OnPortEvent() { rules_.PortWritable(); }

void PanelWindow::WatchPort() {
  // The message loop waits on the write under way; the timer is for a port with none.
  const bool wanted = !form_.ProcessEnding() && form_.PortUnit.WantsWrite() &&
                      form_.PortUnit.WriteEvent() == nullptr;
  if (wanted && !draining_) {
    SetTimer(window_, kDrainTimer, kDrainIntervalMs, nullptr);
  } else if (!wanted && draining_) {
    KillTimer(window_, kDrainTimer);
  }
  draining_ = wanted;
}

void PanelWindow::Draw() {
  refreshing_ = true;
  if (std::wstring caption = Widen(form_.Caption()); caption != caption_) {
    SetWindowTextW(window_, caption.c_str());
    caption_ = std::move(caption);
  }
  for (Shown& shown : shown_) {
    RefreshControl(shown);
  }
  RefreshHint();
  refreshing_ = false;
  if (motion_) {
    motion_->Follow();
  }
  if (robot_) {
    robot_->Follow();
  }
}

void PanelWindow::ShowMenuItem(Command command, bool enabled, bool checked) {
  HMENU menu = GetMenu(window_);
  const WORD id = MenuItemOf(command);
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  if (CommandRowOf(command).Checkable()) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void PanelWindow::RunTimer(WindowTimer timer, std::optional<std::chrono::milliseconds> interval) {
  const UINT_PTR id = timer == WindowTimer::kSend ? kSendTimer : kPlayTimer;
  if (interval) {
    SetTimer(window_, id, static_cast<UINT>(interval->count()), nullptr);
  } else {
    KillTimer(window_, id);
  }
}

void PanelWindow::PassFocusOn(HWND control) const {
  // A control greyed or hidden while it has the focus would take the focus with it, and the keys,
  // Tab too, would reach no control until the mouse gave one the focus: it goes on to the next
  // control in the Tab order, as in a dialog.
  HWND focused = GetFocus();
  if (focused == nullptr || (focused != control && IsChild(control, focused) == FALSE)) {
    return;
  }
  HWND next = GetNextDlgTabItem(window_, control, FALSE);
  SetFocus(next != nullptr && next != control ? next : window_);
}

void PanelWindow::RefreshControl(Shown& shown) {
  Control& control = *shown.control;
  if (!control.Enabled() || !control.Visible()) {
    PassFocusOn(shown.handle);
  }
  if ((IsWindowEnabled(shown.handle) != FALSE) != control.Enabled()) {
    EnableWindow(shown.handle, control.Enabled() ? TRUE : FALSE);
  }
  if ((IsWindowVisible(shown.handle) != FALSE) != control.Visible()) {
    ShowWindow(shown.handle, control.Visible() ? SW_SHOWNA : SW_HIDE);
  }
  switch (shown.kind) {
    case Kind::Label: {
      // What only the panel changes is compared with what was last set, which costs no message.
      const std::wstring caption = Widen(static_cast<Label&>(control).Caption());
      if (shown.text != caption) {
        shown.text = caption;
        SetWindowTextW(shown.handle, caption.c_str());
        const SIZE size = TextExtent(caption);
        SetWindowPos(shown.handle, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case Kind::Field: {
      const auto& field = static_cast<Field&>(control);
      if (shown.textLimit != field.MaxLength()) {
        SendMessageW(shown.handle, EM_LIMITTEXT, field.MaxLength(), 0);
        shown.textLimit = field.MaxLength();
      }
      SetEditText(shown.handle, Widen(field.Text()));
      if (shown.marked != field.Marked()) {
        shown.marked = field.Marked();
        InvalidateRect(shown.handle, nullptr, TRUE);
      }
      break;
    }
    case Kind::Slider: {
      const auto& slider = static_cast<Slider&>(control);
      if (const std::pair range(slider.Min(), slider.Max()); shown.range != range) {
        SendMessageW(shown.handle, TBM_SETRANGEMIN, FALSE, range.first);
        SendMessageW(shown.handle, TBM_SETRANGEMAX, FALSE, range.second);
        shown.range = range;
      }
      if (SendMessageW(shown.handle, TBM_GETPOS, 0, 0) != slider.Position()) {
        SendMessageW(shown.handle, TBM_SETPOS, TRUE, slider.Position());
      }
      RECT place;
      GetWindowRect(shown.handle, &place);
      MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
      const int left = Scaled(slider.Left());
      const int width = Scaled(slider.Left() + slider.Width()) - left;
      if (place.left != left || place.right - place.left != width) {
        SetWindowPos(shown.handle, nullptr, left, place.top, width, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case Kind::SpeedButton:
    case Kind::Button:
      if (std::wstring caption = Widen(static_cast<Button&>(control).Caption());
          shown.text != caption) {
        SetWindowTextW(shown.handle, caption.c_str());
        shown.text = std::move(caption);
      }
      break;
    case Kind::List: {
      const int selected = form_.Poses().ItemIndex();
      if (listChanged_) {
        listChanged_ = false;
        list_->Sync(selected);
      } else if (selected != listSelected_ &&
                 static_cast<int>(SendMessageW(shown.handle, LB_GETCURSEL, 0, 0)) != selected) {
        SendMessageW(shown.handle, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
      }
      listSelected_ = selected;
      break;
    }
    case Kind::SpeedBox: {
      const auto& box = static_cast<SpeedBox&>(control);
      if (box.ItemIndex() >= 0 &&
          static_cast<int>(SendMessageW(shown.handle, CB_GETCURSEL, 0, 0)) != box.ItemIndex()) {
        SendMessageW(shown.handle, CB_SETCURSEL, static_cast<WPARAM>(box.ItemIndex()), 0);
      }
      SetTextIfChanged(shown.handle, Widen(box.Text()));
      break;
    }
    case Kind::Picture:
      break;
  }
}

}  // namespace tarvik::win32
