#include "win32/side_window.h"

#include <vector>

namespace tarvik::win32 {

SIZE SideOuterSize(int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, kSideWindowStyle, FALSE, kSideWindowExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

WindowPlace PlaceOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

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
  RECT frame{};
  AdjustWindowRectEx(&frame, kSideWindowStyle, FALSE, kSideWindowExStyle);
  screens.frame = {-frame.left, -frame.top, frame.right, frame.bottom};
  const WindowPlace place = SideWindowPlace(kept, screens, size);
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

}  // namespace tarvik::win32
