// Where the Win32 window puts every control, in both layouts, and how it draws them: at the
// places of the layout table.

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/commands.h"
#include "panel/layout.h"
#include "tests/win32/window_session.h"
#include "win32/screen_scale.h"

namespace tarvik::win32::testing {
namespace {

// Each control at its place in the layout table (tests/panel pins the table's numbers).
struct Place {
  std::string name;
  RECT rect;  // a right edge of -1: sized by its caption, only the top left corner is fixed
  bool calibration;
  bool calibrationOnly;
  bool shown;
};

std::vector<Place> Places() {
  std::vector<Place> places;
  for (const bool calibration : {false, true}) {
    for (const tarvik::ControlPlace& place : kLayout) {
      const Rect& rect = calibration ? place.calibration : place.normal;
      const RECT expected = rect.width == 0 ? RECT{rect.left, rect.top, -1, -1}
                                            : RECT{rect.left, rect.top, rect.left + rect.width,
                                                   rect.top + rect.height};
      places.push_back({std::string(place.name), expected, calibration,
                        !place.shownNormal && place.shownCalibration,
                        calibration ? place.shownCalibration : place.shownNormal});
    }
  }
  return places;
}

// The program's command line for a layout: "-k" selects calibration, and no argument gives the
// normal one.
std::vector<std::string> Arguments(bool calibration) {
  return calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{};
}

class ControlPlace : public WindowSession, public ::testing::WithParamInterface<Place> {};

TEST_P(ControlPlace, StandsWhereTheTableSays) {
  const Place& place = GetParam();
  Start(Arguments(place.calibration));
  // A control only the calibration layout shows is made only there.
  if (!place.calibration && place.calibrationOnly) {
    EXPECT_EQ(window().Find(place.name), nullptr);
    return;
  }
  HWND control = Find(place.name.c_str());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), window().Handle());
  const RECT rect = ClientRect(control);
  if (place.rect.right < 0) {
    EXPECT_EQ(std::pair(rect.left, rect.top), std::pair(place.rect.left, place.rect.top));
  } else {
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}),
              (std::array{place.rect.left, place.rect.top, place.rect.right, place.rect.bottom}));
  }
  EXPECT_EQ(IsWindowVisible(control) != FALSE, place.shown);
}

// Gives names such as "Calibration_Edit9". Test names may not contain spaces or punctuation, hence
// the underscore between the two parts.
INSTANTIATE_TEST_SUITE_P(BothLayouts, ControlPlace, ::testing::ValuesIn(Places()),
                         [](const ::testing::TestParamInfo<Place>& row) {
                           return (row.param.calibration ? "Calibration_" : "Normal_") +
                                  row.param.name;
                         });

class Frame : public WindowSession, public ::testing::WithParamInterface<bool> {};

TEST_P(Frame, IsAFixedCentredAppWindowWithItsCaption) {
  Start(Arguments(GetParam()));
  HWND shown = window().Handle();
  EXPECT_EQ(WindowText(shown),
            GetParam() ? L"Tarvik Controller v1.0 Administrator" : L"Tarvik Controller v1.0");
  RECT client;
  GetClientRect(shown, &client);
  // The area inside the frame, below the title and the menu bar. RECT's members are LONG, which is
  // why the expected numbers carry an L.
  EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(416L, 289L));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(shown, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(shown, GWL_EXSTYLE));
  // A taskbar button and an Alt+Tab entry: an unowned application window, not a tool window.
  EXPECT_NE(extended & WS_EX_APPWINDOW, 0U);
  EXPECT_EQ(extended & WS_EX_TOOLWINDOW, 0U);
  EXPECT_EQ(GetWindow(shown, GW_OWNER), nullptr);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0U);
  EXPECT_NE(style & WS_SYSMENU, 0U);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0U);
  RECT area;
  // The primary screen without the taskbar, which is what the window is centred in.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT frame;
  GetWindowRect(shown, &frame);
  // As much room left as right, above as below, give or take the odd pixel.
  EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1);
  // The system keeps one shared brush for each of its colours, so the handles themselves can be
  // compared.
  EXPECT_EQ(GetClassLongPtrW(shown, GCLP_HBRBACKGROUND),
            reinterpret_cast<ULONG_PTR>(GetSysColorBrush(COLOR_MENU)));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, Frame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "Calibration" : "Normal";
                         });

// In calibration a row's caption and name field overlap, and the field has to be in front. That
// depends on the stacking order of the two windows, which their places alone do not show.
TEST_F(WindowSession, NameFieldsCoverTheCaptionsInCalibration) {
  Start({"-k"});
  for (int k = 1; k <= 6; ++k) {
    const RECT label = ClientRect(Find(("Label" + std::to_string(k)).c_str()));
    const POINT inside{label.left + 2, label.top + 2};
    // Returns the frontmost visible child at the point. For row 1 the caption's corner is (6, 8),
    // so the point is (8, 10), well inside the field that spans 3 to 56 and 3 to 24.
    EXPECT_EQ(ChildWindowFromPointEx(window().Handle(), inside, CWP_SKIPINVISIBLE),
              Find(("Edit" + std::to_string(8 + k)).c_str()))
        << k;
  }
}

LONG Width(const RECT& rect) { return rect.right - rect.left; }

// Told it now stands on a monitor of another dpi, as Windows tells a window moved there.
void MoveToDpi(HWND window, int dpi) {
  RECT suggested;
  GetWindowRect(window, &suggested);
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The dpi the window draws at is the process's: put back, so that a failure here leaves the
// tests after it at the screen's.
class DpiKept {
 public:
  DpiKept() : dpi_(ScreenDpi()) {}
  ~DpiKept() { SetScreenDpi(dpi_); }
  DpiKept(const DpiKept&) = delete;
  DpiKept& operator=(const DpiKept&) = delete;
  DpiKept(DpiKept&&) = delete;
  DpiKept& operator=(DpiKept&&) = delete;

 private:
  int dpi_;
};

TEST_F(WindowSession, AMoveToAMonitorOfAnotherDpiScalesLayoutFontsAndIcons) {
  const DpiKept kept;
  Start();
  HWND shown = window().Handle();
  const LONG caption96 = Width(ClientRect(Find("Label1")));
  ASSERT_GT(caption96, 0);
  struct AtDpi {
    int dpi;
    // At least this many hundredths of the caption's width at 96 dpi.
    LONG captionPercent;
  };
  for (const AtDpi& at : {AtDpi{144, 135}, AtDpi{120, 118}, AtDpi{96, 100}}) {
    MoveToDpi(shown, at.dpi);
    Pump();
    const auto scaled = [&at](LONG pixels) { return LONG{MulDiv(pixels, at.dpi, 96)}; };
    RECT client;
    GetClientRect(shown, &client);
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(scaled(416), scaled(289)))
        << at.dpi;
    const RECT slider = ClientRect(Find("TrackBar1"));
    EXPECT_EQ((std::array{slider.left, slider.top, Width(slider)}),
              (std::array{scaled(60), scaled(3), scaled(361) - scaled(60)}))
        << at.dpi;
    const LONG caption = Width(ClientRect(Find("Label1")));
    EXPECT_GE(caption * 100, caption96 * at.captionPercent) << at.dpi;
    if (at.dpi == 96) {
      EXPECT_EQ(caption, caption96);
    }
    for (const char* name : {"Label1", "Edit1", "Edit7", "ListBox1", "Button2"}) {
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Find(name), WM_GETFONT, 0, 0)), sizeof(font),
                 &font);
      EXPECT_EQ(font.lfHeight, MulDiv(-11, at.dpi, 96)) << name << " at " << at.dpi;
    }
    LOGFONTW mode{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Find("SpeedButton1"), WM_GETFONT, 0, 0)),
               sizeof(mode), &mode);
    EXPECT_EQ(mode.lfHeight, MulDiv(-19, at.dpi, 96)) << at.dpi;
    EXPECT_EQ(SendMessageW(Find("ListBox1"), LB_GETITEMHEIGHT, 0, 0), scaled(13)) << at.dpi;
    // The caption's and the taskbar's icons, at the sizes the system draws at that dpi.
    for (const auto& [which, metric] :
         {std::pair(ICON_BIG, SM_CXICON), std::pair(ICON_SMALL, SM_CXSMICON)}) {
      auto* icon = reinterpret_cast<HICON>(SendMessageW(shown, WM_GETICON, which, 0));
      ASSERT_NE(icon, nullptr) << which;
      ICONINFO info{};
      ASSERT_NE(GetIconInfo(icon, &info), FALSE);
      BITMAP mask{};
      GetObjectW(info.hbmMask, sizeof(mask), &mask);
      DeleteObject(info.hbmMask);
      if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
      }
      EXPECT_EQ(mask.bmWidth, GetSystemMetricsForDpi(metric, static_cast<UINT>(at.dpi)))
          << which << " at " << at.dpi;
    }
  }
}

struct FontFace {
  std::wstring face;
  LONG height;
  LONG weight;
};

// Describes the font the control was given, as it was asked for. Windows may draw with another
// face; RealisedFace tells which.
FontFace FaceOf(HWND control) {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW asked{};
  GetObjectW(font, sizeof(asked), &asked);
  return {asked.lfFaceName, asked.lfHeight, asked.lfWeight};
}

// The face the system drew with, which is the one asked for only where it is installed.
std::wstring RealisedFace(HWND control) {
  HDC dc = GetDC(control);
  // Selecting the font into a device context makes Windows settle on a real face, which
  // GetTextFaceW then names.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  std::array<wchar_t, LF_FACESIZE> face{};
  GetTextFaceW(dc, static_cast<int>(face.size()), face.data());
  // The control's font must not stay selected in a context that is given back.
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return face.data();
}

// Called for each font that matches. One is enough, so it sets the caller's flag and returns 0,
// which ends the enumeration.
int CALLBACK NoteFound(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metric*/, DWORD /*type*/,
                       LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Asks for the face and the character set together: a Tahoma without Cyrillic letters does not
// count for RUSSIAN_CHARSET.
bool HasFace(const wchar_t* face, BYTE charset) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charset;
  // Copies at most LF_FACESIZE characters, the terminator included, so a longer name is cut
  // instead of overrunning the array.
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

TEST_F(WindowSession, FieldsAndListAreTahomaEightPointCyrillic) {
  Start({"-k"});
  const bool cyrillicTahoma = HasFace(L"Tahoma", RUSSIAN_CHARSET);
  for (const char* name : {"Edit1", "Edit7", "Edit9", "Edit15", "ComboBox1", "ListBox1", "Label1",
                           "Button2", "SpeedButton5"}) {
    HWND control = Find(name);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW asked{};
    ASSERT_NE(GetObjectW(font, sizeof(asked), &asked), 0) << name;
    EXPECT_EQ(std::wstring(asked.lfFaceName), L"Tahoma") << name;
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11. The minus sign asks
    // for the height of the characters and not of the whole line.
    EXPECT_EQ(asked.lfHeight, -11) << name;
    EXPECT_EQ(asked.lfCharSet, RUSSIAN_CHARSET) << name;
    // What was asked for can be checked on any system; what is drawn just where the font exists.
    if (cyrillicTahoma) {
      EXPECT_EQ(RealisedFace(control), L"Tahoma") << name;
    }
  }
  EXPECT_EQ(SendMessageW(Find("ListBox1"), LB_GETITEMHEIGHT, 0, 0), 13);
  // Comes last so that the checks above have run and can still fail on a system without the font.
  if (!cyrillicTahoma) {
    // Windows always has it; a Wine prefix has it once Wine's tahoma.ttf is in its Fonts folder,
    // as scripts/test-windows puts it there.
    GTEST_SKIP() << "no Tahoma with the Cyrillic character set on this system";
  }
}

TEST_F(WindowSession, ModeButtonsAreAHeavySerifNineteenPixelsHigh) {
  Start();
  for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
    const FontFace font = FaceOf(Find(name));
    EXPECT_EQ(font.height, -19) << name;
    EXPECT_GE(font.weight, FW_BOLD) << name;
    // "Cooper Black" where the system has it, else a fallback that is there.
    EXPECT_EQ(RealisedFace(Find(name)), font.face) << name;
  }
}

// Runs in calibration because SpeedButton5 to SpeedButton28 do not exist in the normal layout.
TEST_F(WindowSession, ControlsHaveTheirKindsLooks) {
  Start({"-k"});
  for (int k = 1; k <= 6; ++k) {
    const auto style = GetWindowLongPtrW(Find(("TrackBar" + std::to_string(k)).c_str()), GWL_STYLE);
    EXPECT_NE(style & TBS_NOTICKS, 0) << k;
  }
  const auto list = GetWindowLongPtrW(Find("ListBox1"), GWL_STYLE);
  // The list box holds no lines of its own: it draws the panel's.
  EXPECT_NE(list & LBS_NODATA, 0);
  // The speed buttons never take the focus.
  for (int n = 1; n <= 28; ++n) {
    HWND button = Find(("SpeedButton" + std::to_string(n)).c_str());
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & WS_TABSTOP, 0) << n;
  }
  EXPECT_EQ(WindowText(Find("SpeedButton1")), L"A");
  // The two trailing spaces are part of the caption.
  EXPECT_EQ(WindowText(Find("Button10")), L"TOP  ");
}

// Every item of the command table, where the table puts it: its menu, its place among the
// menu's items and separators, its caption with its first key, and its weight.
struct MenuRow {
  int menu;
  int item;
  std::wstring title;
  std::wstring caption;
  bool isDefault;
  std::string name;
};

std::vector<MenuRow> MenuRows() {
  std::vector<MenuRow> rows;
  std::array<int, kMenus.size()> positions{};
  for (const CommandRow& row : CommandTable()) {
    if (!row.menu) {
      continue;
    }
    const auto menu = static_cast<std::size_t>(*row.menu);
    if (row.separatorBefore) {
      ++positions[menu];
    }
    const std::string key = KeyText(row.keys[0]);
    const std::string caption = std::string(row.caption) + (key.empty() ? "" : "\t" + key);
    rows.push_back({static_cast<int>(menu), positions[menu]++,
                    std::wstring(kMenus[menu].caption.begin(), kMenus[menu].caption.end()),
                    std::wstring(caption.begin(), caption.end()), row.isDefault,
                    std::string(row.name)});
  }
  return rows;
}

class MenuItemRow : public WindowSession, public ::testing::WithParamInterface<MenuRow> {};

std::wstring MenuText(HMENU menu, UINT position) {
  // Zero-filled, so the result is an empty text when the call finds nothing at that position.
  std::array<wchar_t, 128> text{};
  GetMenuStringW(menu, position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
  return text.data();
}

TEST_P(MenuItemRow, HasItsCaptionShortcutAndWeight) {
  const MenuRow& row = GetParam();
  Start();
  HMENU bar = GetMenu(window().Handle());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), static_cast<int>(kMenus.size()));
  EXPECT_EQ(MenuText(bar, static_cast<UINT>(row.menu)), row.title);
  HMENU popup = GetSubMenu(bar, row.menu);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(MenuText(popup, static_cast<UINT>(row.item)), row.caption);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE;
  ASSERT_NE(GetMenuItemInfoW(popup, static_cast<UINT>(row.item), TRUE, &info), FALSE);
  // A default item is the one Windows draws in bold.
  EXPECT_EQ((info.fState & MFS_DEFAULT) != 0, row.isDefault);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuItemRow, ::testing::ValuesIn(MenuRows()),
                         [](const ::testing::TestParamInfo<MenuRow>& row) {
                           return row.param.name;
                         });

// Tab walks the controls as on Linux: row by row (name, slider, value), then the list, the port,
// the speed, the limits and the buttons along their rows.
std::vector<std::string> TabOrder(bool calibration) {
  // Gives 28 stops in the normal layout and 36 in calibration, which adds six name fields and two
  // limits.
  std::vector<std::string> order;
  for (int k = 1; k <= 6; ++k) {
    if (calibration) {
      order.push_back("Edit" + std::to_string(8 + k));
    }
    order.push_back("TrackBar" + std::to_string(k));
    order.push_back("Edit" + std::to_string(k));
  }
  for (const char* name : {"ListBox1", "Edit7", "ComboBox1"}) {
    order.emplace_back(name);
  }
  if (calibration) {
    order.emplace_back("Edit15");
    order.emplace_back("Edit16");
  }
  // The order on the screen, left to right and top row first, which is not the order of the
  // numbers.
  for (const int n : {13, 2, 8, 9, 10, 7, 6, 4, 5, 12, 11, 3, 1}) {
    order.push_back("Button" + std::to_string(n));
  }
  return order;
}

class CaptionOrder : public WindowSession, public ::testing::WithParamInterface<bool> {};

// A screen reader names a control by the label right before it among the window's children.
TEST_P(CaptionOrder, EachCaptionComesRightBeforeItsControl) {
  Start(Arguments(GetParam()));
  for (const Caption& caption : kCaptions) {
    const tarvik::ControlPlace* place = FindPlace(caption.control);
    ASSERT_NE(place, nullptr);
    if (!GetParam() && !place->shownNormal) {
      continue;
    }
    HWND control = Find(std::string(caption.control).c_str());
    EXPECT_EQ(GetWindow(control, GW_HWNDPREV), Find(std::string(caption.label).c_str()))
        << caption.control;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, CaptionOrder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "Calibration" : "Normal";
                         });

class TabOrderRow : public WindowSession, public ::testing::WithParamInterface<bool> {};

// Tab pressed as the message loop gets it, from the first row's first control on, once round.
TEST_P(TabOrderRow, FollowsTheRows) {
  Start(Arguments(GetParam()));
  const std::vector<std::string> expected = TabOrder(GetParam());
  HWND shown = window().Handle();
  SetFocus(Find(expected.front().c_str()));
  std::vector<std::string> seen;
  for (std::size_t step = 0; step <= expected.size(); ++step) {
    HWND at = GetFocus();
    // The speed box's focus is in its text field.
    if (at != nullptr && GetParent(at) != shown) {
      at = GetParent(at);
    }
    std::string name = "?";
    for (const std::string& candidate : expected) {
      if (window().Find(candidate) == at) {
        name = candidate;
      }
    }
    seen.push_back(name);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, LPARAM{1} | (LPARAM{3} << 30));
    Pump();
  }
  // Round to the first again.
  std::vector<std::string> round = expected;
  round.push_back(expected.front());
  EXPECT_EQ(seen, round);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TabOrderRow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "Calibration" : "Normal";
                         });

}  // namespace
}  // namespace tarvik::win32::testing
