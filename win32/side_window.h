#pragma once
// What the windows beside the main one (Motion, Robot) share: their frame, where each first
// stands, and the GDI objects their drawings select for a while.

#include <windows.h>

#include <optional>
#include <string>

#include "panel/window_place.h"

namespace tarvik::win32 {

inline constexpr DWORD kSideWindowStyle = WS_OVERLAPPEDWINDOW;
inline constexpr DWORD kSideWindowExStyle = WS_EX_TOOLWINDOW;

// The outer size of a side window whose client area is `width` x `height`.
SIZE SideOuterSize(int width, int height);

// The outer frame of a side window when it first opens: its drawing area where the panel kept it
// when a monitor still shows it, else beside `owner` at its usual size (SideWindowPlace).
RECT FirstSidePlace(HWND owner, const std::optional<WindowPlace>& kept, const SideWindowSize& size);

// The window's drawing area on the screen, as the Linux window keeps its place too; nothing while
// it is hidden or minimised, when its place is not the one to keep.
std::optional<WindowPlace> SidePlaceOf(HWND window);

// Registers a side window's class the first time; false when the system refuses it.
bool RegisterSideClass(const wchar_t* name, WNDPROC procedure);

// A window beside the main one: made the first time it opens, drawn into a bitmap first so that a
// redraw never flickers, only hidden when closed, and its place and whether it is open told to the
// panel, which keeps them in "config.txt". Each window adds what it draws and the input it takes.
class SideWindow {
 public:
  SideWindow(const SideWindow&) = delete;
  SideWindow& operator=(const SideWindow&) = delete;
  SideWindow(SideWindow&&) = delete;
  SideWindow& operator=(SideWindow&&) = delete;

  // Makes the window the first time, then shows it, active unless `activate` is false, as at
  // start, which shows again a window left open. A window the system will not make is a
  // tarvik::Error saying why.
  void Open(bool activate = true);

  [[nodiscard]] HWND Handle() const { return window_; }

 protected:
  // The window named `name` (its caption) is owned by `owner` and stands beside it unless `place`
  // holds where it was; `place` and `open` are the panel's, kept up to date.
  SideWindow(std::string name, HWND owner, std::optional<WindowPlace>& place, bool& open,
             const SideWindowSize& size);
  virtual ~SideWindow();

  // Makes what the window shows at its client size and says the size of that drawing, which may
  // be larger than the window; Draw then draws it into `dc`.
  virtual SIZE Compose(SIZE client) = 0;
  virtual void Draw(HDC dc) const = 0;
  // The messages the window takes beyond those every side window handles alike.
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

  [[nodiscard]] SIZE ClientSize() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void KeepPlace();

  std::string name_;
  HWND owner_;
  std::optional<WindowPlace>& place_;
  bool& open_;
  SideWindowSize size_;
  HWND window_ = nullptr;
};

// A GDI object selected into a device context for one scope, and deleted after it.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, old_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  Selected(Selected&&) = delete;
  Selected& operator=(Selected&&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

}  // namespace tarvik::win32
