/*
 * Runs what side windows have in common: Open registers the class, finds the first place and makes
 * the window; Procedure leads its messages to the object; Dispatch handles painting, sizing,
 * moving and closing and hands the rest to Message. Places are kept as client areas in screen
 * coordinates and become outer frames only when a window is made. place_ and open_ refer to
 * variables owned elsewhere, which must stay valid while the window can be opened or receive
 * messages.
 */
#include "win32/side_window.h"

#include <utility>
#include <vector>

#include "base/error.h"

namespace tarvik::win32 {

// AdjustWindowRectEx grows the rectangle outwards from the client area, so left and top turn
// negative and the size has to be taken as differences.
SIZE SideOuterSize(int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, kSideWindowStyle, FALSE, kSideWindowExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

WindowPlace PlaceOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// `works` carries the address of the caller's vector. A monitor whose data can't be read is
// skipped, and TRUE is returned even then, since FALSE would end the enumeration.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC /*dc*/, LPRECT /*rect*/, LPARAM works) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info) != FALSE) {
    reinterpret_cast<std::vector<WindowPlace>*>(works)->push_back(PlaceOf(info.rcWork));
  }
  return TRUE;
}

}  // namespace

RECT FirstSidePlace(HWND owner, const std::optional<WindowPlace>& kept,
                    const SideWindowSize& size) {
  SideScreens screens;
  RECT main{};
  GetWindowRect(owner, &main);
  screens.main = PlaceOf(main);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  screens.mainWork = PlaceOf(monitor.rcWork);
  EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&screens.works));
  // Adjusting an empty rectangle yields the frame's thickness on each side; {-8, -31, 8, 8}
  // becomes {8, 31, 8, 8} once left and top change sign.
  RECT frame{};
  AdjustWindowRectEx(&frame, kSideWindowStyle, FALSE, kSideWindowExStyle);
  screens.frame = {-frame.left, -frame.top, frame.right, frame.bottom};
  const WindowPlace place = SideWindowPlace(kept, screens, size);
  // SideWindowPlace answers with a client area, while CreateWindowExW takes the outer frame, so
  // the frame is added back here.
  RECT outer{place.left, place.top, place.left + place.width, place.top + place.height};
  AdjustWindowRectEx(&outer, kSideWindowStyle, FALSE, kSideWindowExStyle);
  return outer;
}

std::optional<WindowPlace> SidePlaceOf(HWND window) {
  if (window == nullptr || IsWindowVisible(window) == FALSE || IsIconic(window) != FALSE) {
    return std::nullopt;
  }
  RECT client{};
  GetClientRect(window, &client);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  return WindowPlace{corner.x, corner.y, client.right, client.bottom};
}

bool RegisterSideClass(const wchar_t* name, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof(known);
  // Registering a name twice in one process fails, so a class that already exists counts as
  // success.
  if (GetClassInfoExW(instance, name, &known) != FALSE) {
    return true;
  }
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0;
}

SideWindow::SideWindow(std::string name, HWND owner, std::optional<WindowPlace>& place, bool& open,
                       const SideWindowSize& size)
    : name_(std::move(name)), owner_(owner), place_(place), open_(open), size_(size) {}

SideWindow::~SideWindow() {
  if (window_ != nullptr) {
    // DestroyWindow sends messages before it returns. With the pointer cleared first, Procedure
    // passes them to DefWindowProcW instead of to an object whose derived part is already gone.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void SideWindow::Open(bool activate) {
  if (window_ == nullptr) {
    // The names are ASCII: the class is the caption's word after the program's.
    const std::wstring caption(name_.begin(), name_.end());
    const std::wstring windowClass = L"Tarvik" + caption;
    const std::string cannot = "The " + name_ + " window cannot be made";
    if (!RegisterSideClass(windowClass.c_str(), &SideWindow::Procedure)) {
      throw Error(cannot);
    }
    const RECT place = FirstSidePlace(owner_, place_, size_);
    // The procedure finds this object from the window's first message on (WM_NCCREATE).
    if (CreateWindowExW(kSideWindowExStyle, windowClass.c_str(), caption.c_str(), kSideWindowStyle,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        owner_, nullptr, GetModuleHandleW(nullptr), this) == nullptr) {
      // Procedure sets window_ at WM_NCCREATE, so a creation that fails after that would leave a
      // dead handle; clearing it lets a later Open try again.
      window_ = nullptr;
      throw Error(cannot);
    }
  }
  if (activate) {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
  } else {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  open_ = true;
  // Must follow ShowWindow, because SidePlaceOf gives nothing for a hidden window.
  KeepPlace();
}

SIZE SideWindow::ClientSize() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {client.right, client.bottom};
}

void SideWindow::KeepPlace() {
  // Without a place to report, the one kept earlier stays, so minimising or hiding the window does
  // not lose it.
  if (const std::optional<WindowPlace> place = SidePlaceOf(window_)) {
    place_ = place;
  }
}

void SideWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  const SIZE size = ClientSize();
  // The drawing is never smaller than its smallest size, however small the window.
  const SIZE drawing = Compose(size);
  // The bitmap has the drawing's size but only the client part is copied: a drawing 320 wide in a
  // window 200 wide loses its right 120 pixels. It is made from `dc`, as a new memory dc holds a
  // monochrome bitmap and would give another.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, drawing.cx, drawing.cy);
  HGDIOBJ old = SelectObject(memory, bitmap);
  Draw(memory);
  BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK SideWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_GETMINMAXINFO can arrive before WM_NCCREATE; the stored pointer is then still zero and the
  // message goes to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<SideWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<SideWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Dispatch(message, wParam, lParam);
}

LRESULT SideWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SIZE:
      InvalidateRect(window_, nullptr, FALSE);
      KeepPlace();
      return 0;
    case WM_MOVE:
      KeepPlace();
      return 0;
    case WM_GETMINMAXINFO: {
      // The least size is that of the client area, but ptMinTrackSize limits the outer window.
      const SIZE least = SideOuterSize(size_.leastWidth, size_.leastHeight);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    // Returning 0 keeps DefWindowProcW from destroying the window, so window_ stays valid for the
    // next Open.
    case WM_CLOSE:
      // Closed, it is only hidden: the next opening shows it where it was. It stays closed at the
      // next start.
      ShowWindow(window_, SW_HIDE);
      open_ = false;
      return 0;
    default:
      return Message(message, wParam, lParam);
  }
}

LRESULT SideWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace tarvik::win32
