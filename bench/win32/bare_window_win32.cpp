// The reference for tarvik.exe's start, size and idle CPU under Wine: a tool window of the
// program's size with one menu and nothing in it, started the same way. For rows of context,
// "libraries" loads the libraries tarvik.exe links besides user32 and gdi32 first, and "timer"
// runs a 200 ms timer like the program's send tick.

#include <windows.h>

#include <cwchar>
#include <initializer_list>

namespace {

constexpr int kClientWidth = 416;
constexpr int kClientHeight = 289;
constexpr UINT kExit = 1;
constexpr UINT_PTR kTick = 1;
constexpr UINT kTickMs = 200;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kExit) {
        DestroyWindow(window);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int show) {
  if (std::wcsstr(commandLine, L"libraries") != nullptr) {
    for (const wchar_t* library : {L"comctl32.dll", L"comdlg32.dll", L"shell32.dll"}) {
      LoadLibraryW(library);
    }
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_MENU);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassW(&windowClass);

  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kExit, L"Exit");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");

  constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, TRUE, WS_EX_TOOLWINDOW);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"Bare window", kStyle,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, bar, instance, nullptr);
  if (window == nullptr) {
    return 1;
  }
  if (std::wcsstr(commandLine, L"timer") != nullptr) {
    SetTimer(window, kTick, kTickMs, nullptr);
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
