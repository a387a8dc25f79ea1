#pragma once
// What the windows beside the main one (Motion, Robot) share: their frame, where each first
// stands, and the GDI objects their drawings select for a while.

#include <windows.h>

#include <optional>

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
