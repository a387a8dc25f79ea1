// The floor for tarvik.exe's start under Wine: the same window with no logic at all. Its menus
// from the command table, "Tahoma" 8 pt, and every control the normal layout shows, made plainly
// from panel/layout.h with the design's captions, then shown; nothing is read, sent or set again.
// What tarvik.exe takes beyond this is what its own start costs.

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>
#include <string_view>

#include "panel/commands.h"
#include "panel/controls.h"
#include "panel/layout.h"

namespace {

// Both style constants go to AdjustWindowRectEx as well as CreateWindowExW in wWinMain. If the two
// calls differed, the client area would no longer come out at the layout's size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_APPWINDOW;
// Controls count up from 1000 and menu items from 100, so the two ranges stay apart while the
// menus hold at most 900 commands.
constexpr WORD kFirstId = 1000;

// MulDiv rounds to the nearest whole pixel: 13 at 120 dpi is 16.25 and gives 16, and at 96 dpi a
// value comes back unchanged.
int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

// Each char becomes one wchar_t with no decoding, so the text has to be ASCII. The Cyrillic
// captions are written as wide literals for that reason.
std::wstring Wide(std::string_view text) { return {text.begin(), text.end()}; }

// Menu and button commands fall through to DefWindowProcW and have no effect. Closing the window
// also goes there, which destroys it; WM_DESTROY then posts the quit that ends the message loop.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Makes one popup per entry of kMenus first, then hands out the commands in table order. The bar
// owns its popups, and the window given the bar destroys it along with itself.
HMENU MenuBar() {
  HMENU bar = CreateMenu();
  std::array<HMENU, tarvik::kMenus.size()> popups{};
  for (std::size_t i = 0; i < tarvik::kMenus.size(); ++i) {
    popups[i] = CreatePopupMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popups[i]),
                Wide(tarvik::kMenus[i].caption).c_str());
  }
  UINT id = 100;
  for (const tarvik::CommandRow& row : tarvik::CommandTable()) {
    if (!row.menu) {
      continue;
    }
    // The row's menu value serves as an index, so its numbering has to follow the order of kMenus.
    HMENU popup = popups[static_cast<std::size_t>(*row.menu)];
    if (row.separatorBefore) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
    // Only the row's first key is shown. The tab sets it in a column of its own to the right of
    // the caption; it is text only, as no accelerator table is loaded.
    const std::string keys = tarvik::KeyText(row.keys[0]);
    AppendMenuW(
        popup, MF_STRING, id++,
        Wide(keys.empty() ? std::string(row.caption) : std::string(row.caption) + '\t' + keys)
            .c_str());
  }
  return bar;
}

// The design's caption of a control the layout names; the window, class and style it is made with.
struct Made {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
  // Owned, because button captions are built at run time, while windowClass can point at a
  // constant.
  std::wstring text;
};

// Chooses by the name's prefix. "SpeedButton1" does not start with "Button", so the order of those
// two tests does not matter.
Made MadeFor(std::string_view name) {
  constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
  if (name.starts_with("Label")) {
    // The design's joint names: thigh, knee and shin of the right leg, then of the left.
    constexpr std::array<const wchar_t*, 6> kCaptions = {
        L"\u0411\u0435\u0434\u0440\u043e R",       L"\u041a\u043e\u043b\u0435\u043d\u043e R",
        L"\u0413\u043e\u043b\u0435\u043d\u044c R", L"\u0413\u043e\u043b\u0435\u043d\u044c L",
        L"\u041a\u043e\u043b\u0435\u043d\u043e L", L"\u0411\u0435\u0434\u0440\u043e L"};
    // Only the sixth character is read: "Label1" gives index 0 and "Label6" gives 5. Label10 and
    // Label12 are picked out first, since their '1' would give them the caption of Label1. A digit
    // outside 1 to 6 would index past the table.
    std::wstring text = name == "Label10"   ? L"Port"
                        : name == "Label12" ? L"Speed"
                                            : kCaptions[static_cast<std::size_t>(name[5] - '1')];
    return {WC_STATICW, SS_LEFT | SS_NOPREFIX, 0, text};
  }
  if (name.starts_with("Edit")) {
    return {WC_EDITW, kEdit, WS_EX_CLIENTEDGE, name == "Edit7" ? L"COM3" : L"1600"};
  }
  if (name.starts_with("TrackBar")) {
    return {TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0, L""};
  }
  if (name.starts_with("SpeedButton")) {
    constexpr std::array<const wchar_t*, 4> kModes = {L"A", L"1", L">", L"<"};
    return {WC_BUTTONW, BS_PUSHBUTTON | BS_FLAT, 0,
            kModes[static_cast<std::size_t>(name.back() - '1')]};
  }
  if (name.starts_with("Button")) {
    // The whole number after the six letters is read, so two digits work too: "Button12" takes
    // kCommands[11]. The buttons' numbers therefore follow the order of kCommands.
    const int number = std::stoi(std::string(name.substr(6)));
    const tarvik::Command command = tarvik::kCommands[static_cast<std::size_t>(number - 1)];
    return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0, Wide(tarvik::CommandRowOf(command).button)};
  }
  if (name == "ListBox1") {
    // Without LBS_NOINTEGRALHEIGHT the list box would shrink to a whole number of rows and miss
    // the layout's height.
    return {WC_LISTBOXW, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE, L""};
  }
  if (name == "ComboBox1") {
    return {WC_COMBOBOXW, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0, L""};
  }
  // The connection squares: a plain picture frame.
  return {WC_STATICW, SS_GRAYRECT, 0, L""};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
  // Registers the trackbar class; it has to come before the controls are made, or creating a
  // TRACKBAR_CLASSW window would fail.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_MENU);
  windowClass.lpszClassName = L"FloorWindow";
  RegisterClassExW(&windowClass);

  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A negative height asks for the height of the characters, not of the cell: 8 pt at 96 dpi is
  // 10.67, so 11 pixels, and at 120 dpi Scaled gives -14. The controls keep only the handle, so
  // the font has to live as long as they do.
  HFONT font = CreateFontW(Scaled(-11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");

  RECT frame{0, 0, Scaled(tarvik::kClientWidth, dpi), Scaled(tarvik::kClientHeight, dpi)};
  // Grows the client rectangle to the outer one, with TRUE leaving room for the menu bar. Left and
  // top turn negative, hence the differences below.
  AdjustWindowRectEx(&frame, kStyle, TRUE, kExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Made without WS_VISIBLE, so the controls are added while it is hidden and all appear together
  // at ShowWindow.
  HWND window = CreateWindowExW(kExStyle, windowClass.lpszClassName, L"Floor window", kStyle,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, MenuBar(), instance, nullptr);
  if (window == nullptr) {
    return 1;
  }
  WORD id = kFirstId;
  for (const tarvik::ControlPlace& place : tarvik::kLayout) {
    if (!place.shownNormal) {
      continue;
    }
    const Made made = MadeFor(place.name);
    // A zero width or height means that the layout gives none: "Port" without a size becomes 4 x 8
    // = 32 by 13, before scaling.
    const tarvik::Rect& r = place.normal;
    // A control sized by its caption gets its caption's width.
    const int w = r.width != 0 ? r.width : 8 * static_cast<int>(made.text.size());
    const int h = r.height != 0 ? r.height : 13;
    // For a child window the menu parameter carries the control's id, hence the cast.
    HWND control = CreateWindowExW(
        made.exStyle, made.windowClass, made.text.c_str(), WS_CHILD | WS_VISIBLE | made.style,
        Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(w, dpi), Scaled(h, dpi), window,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id++)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (place.name == "ComboBox1") {
      for (const std::string_view item : tarvik::SpeedBox::kItems) {
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
      }
      // The index counts from zero, so this is the twelfth item, and it can be selected only once
      // the list is filled.
      SendMessageW(control, CB_SETCURSEL, 11, 0);
    }
  }
  ShowWindow(window, show);
  // Paints at once instead of waiting for the loop to reach WM_PAINT.
  UpdateWindow(window);

  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
