// Where the Win32 window puts every control, in both layouts, and how it draws them: against
// this test's own copy of the numbers.

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/win32/window_session.h"

namespace tarvik::win32::testing {
namespace {

// One control's expected place in one layout, in pixels from the top left corner of the main
// window's client area.
struct Place {
  std::string name;
  RECT rect;  // a right edge of -1: sized by its caption, only the top left corner is fixed
  bool calibration;
};

// Turns a size into the right and bottom edges a RECT holds: At(3, 3, 53, 21) is {3, 3, 56, 24}.
RECT At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}
RECT Corner(int left, int top) { return {left, top, -1, -1}; }

// Lists each control twice, once per layout, including those the normal layout does not make; the
// test that uses a row decides what to expect then. Of all the places, just the sliders' differ
// between the two layouts.
std::vector<Place> Places() {
  std::vector<Place> places;
  for (const bool calibration : {false, true}) {
    const auto add = [&](const std::string& name, RECT rect) {
      places.push_back({name, rect, calibration});
    };
    for (int k = 1; k <= 6; ++k) {
      // The six rows are 24 pixels apart, so r runs from 0 to 120.
      const int r = 24 * (k - 1);
      const std::string n = std::to_string(k);
      add("Label" + n, Corner(6, 8 + r));
      // Edit9 to Edit14 are the name fields of rows 1 to 6; the value fields added below are Edit1
      // to Edit6.
      add("Edit" + std::to_string(8 + k), At(3, 3 + r, 53, 21));
      // Four buttons a row, numbered on from the mode buttons 1 to 4: row 1 has 5 to 8 and row 6
      // has 25 to 28.
      const int first = 5 + 4 * (k - 1);
      add("SpeedButton" + std::to_string(first), At(57, 1 + r, 23, 22));
      add("SpeedButton" + std::to_string(first + 1), At(81, 1 + r, 23, 22));
      add("SpeedButton" + std::to_string(first + 2), At(105, 1 + r, 23, 22));
      // The fourth button is one pixel narrower than the other three and ends at 151.
      add("SpeedButton" + std::to_string(first + 3), At(129, 1 + r, 22, 22));
      // In calibration the slider starts at 153, to the right of the row's buttons, and ends at
      // 355. Without them it starts at 60 and reaches 361, just short of the value field.
      add("TrackBar" + n, calibration ? At(153, 3 + r, 202, 25) : At(60, 3 + r, 301, 25));
      // The fields of the lower three rows stand one pixel further right.
      add("Edit" + n, At(k <= 3 ? 363 : 364, 3 + r, 49, 21));
    }
    add("SpeedButton1", At(5, 149, 23, 22));
    add("SpeedButton2", At(5, 172, 23, 22));
    add("SpeedButton3", At(5, 195, 23, 22));
    // Two pixels taller than the three buttons above it.
    add("SpeedButton4", At(5, 218, 23, 24));
    add("ListBox1", At(32, 151, 217, 90));
    add("Label10", Corner(262, 158));
    add("Edit7", At(288, 155, 50, 21));
    add("Label12", Corner(253, 179));
    add("ComboBox1", At(288, 176, 65, 21));
    add("Label9", Corner(268, 200));
    add("Edit15", At(288, 197, 34, 21));
    add("Label8", Corner(265, 220));
    add("Edit16", At(288, 218, 34, 21));
    add("Image1", At(356, 155, 57, 81));
    // The same rectangle as Image1. The two do not show at once: Image2 is expected to be hidden
    // in both layouts.
    add("Image2", At(356, 155, 57, 81));
    // Number, left and top. Buttons 57 wide stand 58 apart, leaving a gap of one pixel, while the
    // rows at 246 and 266 touch, as each button is 20 high. The second row is set in by 28 pixels.
    const std::array<std::array<int, 3>, 13> buttons = {{{13, 6, 246},
                                                         {2, 64, 246},
                                                         {8, 122, 246},
                                                         {9, 180, 246},
                                                         {10, 238, 246},
                                                         {7, 296, 246},
                                                         {6, 354, 246},
                                                         {4, 34, 266},
                                                         {5, 92, 266},
                                                         {12, 150, 266},
                                                         {11, 208, 266},
                                                         {3, 266, 266},
                                                         {1, 324, 266}}};
    for (const auto& [number, left, top] : buttons) {
      add("Button" + std::to_string(number), At(left, top, 57, 20));
    }
  }
  return places;
}

// Controls shown only in the calibration layout.
bool CalibrationOnly(const std::string& name) {
  // Edit9 to Edit16, SpeedButton5 to SpeedButton28, Label8 and Label9. The whole name has to
  // match. The pattern is static because it is costly to build and is asked for in a great many
  // tests.
  static const std::regex pattern(
      "Edit(9|1[0-4]|15|16)|SpeedButton([5-9]|1[0-9]|2[0-8])|Label[89]");
  return std::regex_match(name, pattern);
}

// The program's command line for a layout: "-k" selects calibration, and no argument gives the
// normal one.
std::vector<std::string> Arguments(bool calibration) {
  return calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{};
}

class ControlPlace : public WindowSession, public ::testing::WithParamInterface<Place> {};

// Starts the window in the row's layout, then checks the control's existence, parent, rectangle
// and visibility, in that order, since each check relies on the ones before it.
TEST_P(ControlPlace, StandsWhereTheTableSays) {
  const Place& place = GetParam();
  Start(Arguments(place.calibration));
  // A control only the calibration layout shows is made only there.
  if (!place.calibration && CalibrationOnly(place.name)) {
    EXPECT_EQ(window().Find(place.name), nullptr);
    return;
  }
  HWND control = Find(place.name.c_str());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), window().Handle());
  const RECT rect = ClientRect(control);
  // A caption's width depends on the font the system has, so for these just the corner is
  // compared.
  if (place.rect.right < 0) {
    EXPECT_EQ(std::pair(rect.left, rect.top), std::pair(place.rect.left, place.rect.top));
  } else {
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}),
              (std::array{place.rect.left, place.rect.top, place.rect.right, place.rect.bottom}));
  }
  const bool shown = place.name != "Image2" && (place.calibration || !CalibrationOnly(place.name));
  EXPECT_EQ(IsWindowVisible(control) != FALSE, shown);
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

// One menu entry, found by position: menu counts along the bar and item down the popup, both from
// 0. Positions without a row still count, such as 2 in Port, so adding or removing an entry shifts
// the rows below it.
struct MenuRow {
  int menu;
  int item;
  const wchar_t* title;
  const wchar_t* caption;
  bool isDefault;
};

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
  EXPECT_EQ(GetMenuItemCount(bar), 5);
  EXPECT_EQ(MenuText(bar, static_cast<UINT>(row.menu)), row.title);
  HMENU popup = GetSubMenu(bar, row.menu);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(MenuText(popup, static_cast<UINT>(row.item)), row.caption);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  // Asks for the state alone; the other members of info are not filled in. The TRUE below makes
  // the item number a position and not a command id.
  info.fMask = MIIM_STATE;
  ASSERT_NE(GetMenuItemInfoW(popup, static_cast<UINT>(row.item), TRUE, &info), FALSE);
  // A default item is the one Windows draws in bold.
  EXPECT_EQ((info.fState & MFS_DEFAULT) != 0, row.isDefault);
}

// The text after the tab is the shortcut, which Windows sets in a column of its own.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuItemRow,
    ::testing::Values(MenuRow{0, 0, L"&File", L"Load Models...\tCtrl+M", true},
                      MenuRow{0, 1, L"&File", L"Save Models...\tCtrl+Q", false},
                      MenuRow{0, 2, L"&File", L"Exit\tCtrl+X", false},
                      MenuRow{1, 0, L"Port", L"Conect\tCtrl+N", true},
                      MenuRow{1, 1, L"Port", L"Disconect\tCtrl+S", false},
                      MenuRow{1, 3, L"Port", L"Play\tCtrl+P", false},
                      MenuRow{1, 4, L"Port", L"Play from Start\tCtrl+Shift+P", false},
                      MenuRow{1, 5, L"Port", L"Stop", false},
                      MenuRow{1, 6, L"Port", L"Play Settings...", false},
                      MenuRow{2, 0, L"&Edit", L"Top\tCtrl+T", false},
                      MenuRow{2, 1, L"&Edit", L"Delete\tCtrl+D", false},
                      MenuRow{2, 2, L"&Edit", L"Clear\tCtrl+L", false},
                      MenuRow{2, 3, L"&Edit", L"Record\tCtrl+R", true},
                      MenuRow{2, 4, L"&Edit", L"ReWrite\tCtrl+W", false},
                      MenuRow{2, 6, L"&Edit", L"Undo\tCtrl+Z", false},
                      MenuRow{2, 7, L"&Edit", L"Redo\tCtrl+Y", false},
                      MenuRow{2, 9, L"&Edit", L"Pose Time...", false},
                      MenuRow{2, 11, L"&Edit", L"Insert\tCtrl+I", false},
                      MenuRow{2, 12, L"&Edit", L"Duplicate\tCtrl+Shift+D", false},
                      MenuRow{2, 13, L"&Edit", L"Move Up\tAlt+Up", false},
                      MenuRow{2, 14, L"&Edit", L"Move Down\tAlt+Down", false},
                      MenuRow{2, 16, L"&Edit", L"Mirror\tCtrl+Shift+M", false},
                      MenuRow{2, 17, L"&Edit", L"Mirror Opposite", false},
                      MenuRow{3, 0, L"Copy", L"Copy One\tCtrl+O", false},
                      MenuRow{3, 1, L"Copy", L"Copy All\tCtrl+A", true},
                      MenuRow{4, 0, L"Help", L"About\tF1", true}),
    [](const ::testing::TestParamInfo<MenuRow>& row) {
      std::string name;
      // Builds the test's name from the letters and digits before the tab: "Load
      // Models...\tCtrl+M" gives "LoadModels". Captions must stay distinct after this, as
      // googletest refuses duplicate names.
      for (const wchar_t* c = row.param.caption; *c != L'\0' && *c != L'\t'; ++c) {
        if (std::iswalnum(*c) != 0) {
          name += static_cast<char>(*c);
        }
      }
      return name;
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

class TabOrderRow : public WindowSession, public ::testing::WithParamInterface<bool> {};

// Walks the window's tab stops from the first expected control until the walk comes round to it
// again, and compares the names met on the way.
TEST_P(TabOrderRow, FollowsTheRows) {
  Start(Arguments(GetParam()));
  const std::vector<std::string> expected = TabOrder(GetParam());
  HWND shown = window().Handle();
  HWND first = Find(expected.front().c_str());
  HWND at = first;
  std::vector<std::string> seen;
  do {
    // Stands for a stop that is not on the list, so an unexpected control shows up in the failure
    // message.
    std::string name = "?";
    for (const std::string& candidate : expected) {
      if (window().Find(candidate) == at) {
        name = candidate;
      }
    }
    seen.push_back(name);
    // Passes over hidden and disabled controls and those without WS_TABSTOP, and goes on from the
    // last one to the first.
    at = GetNextDlgTabItem(shown, at, FALSE);
  } while (at != first && seen.size() <= expected.size());
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TabOrderRow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "Calibration" : "Normal";
                         });

}  // namespace
}  // namespace tarvik::win32::testing
