// How the Win32 window hands what the user does to the panel: typed keys through the key filter,
// Cyrillic text in the files' code page, and a list of a million lines.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "tests/support/file_bytes.h"
#include "tests/win32/window_session.h"
#include "win32/menu.h"
#include "win32/port_names.h"

namespace tarvik::win32::testing {
namespace {

// Types as the keyboard does: a WM_CHAR to the focused control, through the message loop.
void Type(HWND control, std::wstring_view text) {
  SetFocus(control);
  for (const wchar_t c : text) {
    PostMessageW(control, WM_CHAR, c, 0);
  }
}

class Typing : public WindowSession {};

TEST_F(Typing, TheKeyFilterLetsOnlyDigitsIntoAValueField) {
  Start();
  HWND value = Find("Edit1");
  SetWindowTextW(value, L"");
  Pump();
  Type(value, L"12a-3\u0416");
  Pump();
  EXPECT_EQ(WindowText(value), L"123");
  EXPECT_EQ(form().Joint(1).Value.Text(), "123");
}

TEST_F(Typing, ACyrillicJointNameRoundTripsThroughTheFiles) {
  // "Бедро" in Windows-1251, as config.dt holds it.
  const std::string ansi = "\xC1\xE5\xE4\xF0\xEE";
  Start({"-k"});
  HWND name = Find("Edit9");
  SetWindowTextW(name, L"");
  Pump();
  Type(name, L"\u0411\u0435\u0434\u0440\u043e");
  Pump();
  EXPECT_EQ(form().Joint(1).Name.Text(), ansi);
  SendMessageW(window().Handle(), WM_CLOSE, 0, 0);
  ASSERT_EQ(frontEnd().ended, 0);
  const std::string settings = test::ReadBytes(folder() / "config.dt");
  EXPECT_NE(settings.find(ansi), std::string::npos);

  // A second run shows the stored name as the joint's caption.
  Restart();
  EXPECT_EQ(WindowText(Find("Label1")), L"\u0411\u0435\u0434\u0440\u043e");
}

TEST_F(Typing, ACharacterTheFilesCannotHoldIsRefused) {
  Start({"-k"});
  HWND name = Find("Edit9");
  SetWindowTextW(name, L"\u4e2d");
  Pump();
  EXPECT_EQ(form().Joint(1).Name.Text(), "SERVO 1");
  EXPECT_EQ(WindowText(name), L"SERVO 1");
}

TEST_F(Typing, LeavingALimitFieldChecksIt) {
  Start({"-k"});
  HWND lower = Find("Edit15");
  SetFocus(lower);
  SetWindowTextW(lower, L"");
  Pump();
  EXPECT_EQ(form().Limits.lower.Text(), "");
  // Focus moved to another control of the window: the empty limit goes back to the one loaded.
  SetFocus(Find("Edit16"));
  Pump();
  EXPECT_EQ(form().Limits.lower.Text(), "400");
  EXPECT_EQ(WindowText(lower), L"400");
}

// A Load that replaces a longer list leaves nothing selected, in the panel and in the box, even
// when the line the user had clicked is one the new list does not have.
TEST_F(WindowSession, ALoadLeavesNothingSelected) {
  Start({}, [](const std::filesystem::path& folder) {
    test::WriteBytes(folder / "TMP",
                     "1, 1, 1, 1, 1, 1,\r\n2, 2, 2, 2, 2, 2,\r\n3, 3, 3, 3, 3, 3,\r\n");
    test::WriteBytes(folder / "Models" / "short", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  });
  HWND list = Find("ListBox1");
  RECT line{};
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&line));
  const LPARAM at = MAKELPARAM((line.left + line.right) / 2, (line.top + line.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  Pump();
  ASSERT_EQ(form().ListBox1.ItemIndex(), 2);

  frontEnd().chosen = folder() / "Models" / "short";
  SendMessageW(Find("Button12"), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(form().ListBox1.ItemIndex(), -1);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(WindowSession, AMillionLinesShowAndScrollAtOnce) {
  constexpr int kLines = 1'000'000;
  Start({}, [](const std::filesystem::path& folder) {
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      text += std::to_string(400 + i % 2400) + ", 1600, 1600, 1600, 1600, 1600,\r\n";
    }
    test::WriteBytes(folder / "TMP", text);
  });
  HWND list = Find("ListBox1");
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), kLines);
  SendMessageW(list, LB_SETTOPINDEX, kLines - 1, 0);
  Pump();
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), kLines - 10);
  // Record adds the sliders' pose as one more line.
  SendMessageW(Find("Button2"), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), kLines + 1);
  EXPECT_EQ(form().ListBox1.Count(), kLines + 1);
}

// The user's answer to the Play Settings dialog, given once the dialog is up.
struct PlayAnswer {
  const wchar_t* defaultTime;
  bool inBetween;
  int easing;  // the entry picked: 0 linear, 1 ease-in-out
  bool loop;
  int button;  // IDOK or IDCANCEL
};
PlayAnswer answer{};
std::wstring playTitle;

std::wstring TitleOf(HWND window) {
  std::array<wchar_t, 64> text{};
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

BOOL CALLBACK AnswerDialog(HWND window, LPARAM /*unused*/) {
  std::array<wchar_t, 16> kind{};
  GetClassNameW(window, kind.data(), static_cast<int>(kind.size()));
  if (std::wstring_view(kind.data()) != L"#32770") {
    return TRUE;
  }
  playTitle = TitleOf(window);
  SetDlgItemTextW(window, 101, answer.defaultTime);
  CheckDlgButton(window, 102, answer.inBetween ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window, 103, answer.loop ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageW(window, 104, CB_SETCURSEL, static_cast<WPARAM>(answer.easing), 0);
  PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(answer.button), 0);
  return FALSE;
}

void CALLBACK AnswerWhenShown(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), AnswerDialog, 0);
}

struct PlaySettingsCase {
  const char* name;
  PlayAnswer answer;
  PlaySettings expected;
};

class PlaySettingsDialog : public WindowSession,
                           public ::testing::WithParamInterface<PlaySettingsCase> {};

TEST_P(PlaySettingsDialog, TakesWhatTheUserSet) {
  Start();
  answer = GetParam().answer;
  SetTimer(nullptr, 0, 300, AnswerWhenShown);
  SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf("PlaySettings1"), 0);
  EXPECT_EQ(playTitle, L"Play Settings");
  EXPECT_EQ(form().PlayConfig, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlaySettingsDialog,
    ::testing::Values(PlaySettingsCase{"Ok",
                                       {L"250", true, 1, true, IDOK},
                                       {250, true, Easing::kEaseInOut, true}},
                      PlaySettingsCase{"Cancel",
                                       {L"250", true, 1, true, IDCANCEL},
                                       {500, true, Easing::kLinear, false}},
                      PlaySettingsCase{"OutOfRange",
                                       {L"900000", false, 0, false, IDOK},
                                       {600000, false, Easing::kLinear, false}}),
    [](const ::testing::TestParamInfo<PlaySettingsCase>& row) { return row.param.name; });

// The user's answer to the Pose Time dialog, and what the dialog showed before and after it.
struct PoseTimeAnswer {
  const wchar_t* ms;
  bool allLines;
  int button;
};
struct PoseTimeSeen {
  std::wstring title;
  std::wstring defaultCaption;
  std::wstring lengthBefore;
  std::wstring lengthAfter;
};
PoseTimeAnswer poseTimeAnswer{};
PoseTimeSeen poseTimeSeen;

std::wstring ItemText(HWND dialog, int id) {
  std::array<wchar_t, 128> text{};
  GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// As the user does it: clicks that notify the dialog, typing that changes the field.
BOOL CALLBACK AnswerPoseTime(HWND window, LPARAM /*unused*/) {
  std::array<wchar_t, 16> kind{};
  GetClassNameW(window, kind.data(), static_cast<int>(kind.size()));
  if (std::wstring_view(kind.data()) != L"#32770") {
    return TRUE;
  }
  poseTimeSeen.title = TitleOf(window);
  poseTimeSeen.defaultCaption = ItemText(window, 202);
  poseTimeSeen.lengthBefore = ItemText(window, 204);
  if (IsDlgButtonChecked(window, 202) == BST_CHECKED) {
    SendDlgItemMessageW(window, 202, BM_CLICK, 0, 0);
  }
  SetDlgItemTextW(window, 201, poseTimeAnswer.ms);
  if (poseTimeAnswer.allLines) {
    SendDlgItemMessageW(window, 203, BM_CLICK, 0, 0);
  }
  poseTimeSeen.lengthAfter = ItemText(window, 204);
  PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(poseTimeAnswer.button), 0);
  return FALSE;
}

void CALLBACK AnswerPoseTimeWhenShown(HWND /*window*/, UINT /*message*/, UINT_PTR timer,
                                      DWORD /*time*/) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), AnswerPoseTime, 0);
}

struct PoseTimeCase {
  const char* name;
  PoseTimeAnswer answer;
  const wchar_t* lengthAfter;
  PoseLines expected;
};

class PoseTimeDialog : public WindowSession, public ::testing::WithParamInterface<PoseTimeCase> {};

constexpr const char* kUntimed = "2800, 2800, 2800, 2800, 2800, 2800,";
constexpr const char* kTimed = "2800, 2800, 2800, 2800, 2800, 2800, 900,";

TEST_P(PoseTimeDialog, SetsWhatTheUserTyped) {
  Start();
  form().Dispatch([&] {
    form().ListBox1.SetLines({kUntimed, kUntimed});
    form().ListBox1.SetItemIndex(1);
  });
  poseTimeAnswer = GetParam().answer;
  SetTimer(nullptr, 0, 300, AnswerPoseTimeWhenShown);
  SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf("PoseTime1"), 0);
  EXPECT_EQ(poseTimeSeen.title, L"Pose Time");
  EXPECT_EQ(poseTimeSeen.defaultCaption, L"&Default time (500 ms)");
  EXPECT_EQ(poseTimeSeen.lengthBefore, L"2 poses, 1 s");
  EXPECT_EQ(poseTimeSeen.lengthAfter, GetParam().lengthAfter);
  EXPECT_EQ(form().ListBox1.Lines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PoseTimeDialog,
    ::testing::Values(
        PoseTimeCase{"Ok", {L"900", false, IDOK}, L"2 poses, 1.4 s", {kUntimed, kTimed}},
        PoseTimeCase{"AllLines", {L"900", true, IDOK}, L"2 poses, 1.8 s", {kTimed, kTimed}},
        PoseTimeCase{"Cancel", {L"900", false, IDCANCEL}, L"2 poses, 1.4 s", {kUntimed, kUntimed}}),
    [](const ::testing::TestParamInfo<PoseTimeCase>& row) { return row.param.name; });

// Alt+A, Alt+D and Alt+T typed in the open Pose Time dialog, then what they did.
struct AccessKeysSeen {
  bool allLinesChecked = false;
  bool defaultChecked = true;
  bool timeFocused = false;
};
AccessKeysSeen accessKeysSeen;
HWND accessKeysDialog = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM /*unused*/) {
  std::array<wchar_t, 16> kind{};
  GetClassNameW(window, kind.data(), static_cast<int>(kind.size()));
  if (std::wstring_view(kind.data()) != L"#32770") {
    return TRUE;
  }
  accessKeysDialog = window;
  return FALSE;
}

void CALLBACK SeeAccessKeys(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  HWND dialog = accessKeysDialog;
  accessKeysSeen = {IsDlgButtonChecked(dialog, 203) == BST_CHECKED,
                    IsDlgButtonChecked(dialog, 202) == BST_CHECKED,
                    GetFocus() == GetDlgItem(dialog, 201)};
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK TypeAccessKeys(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
  // As the keyboard posts them: the system character of each letter, held with Alt.
  constexpr LPARAM kWithAlt = LPARAM{1} << 29;
  for (const wchar_t key : {L'a', L'd', L't'}) {
    PostMessageW(GetFocus(), WM_SYSCHAR, key, kWithAlt);
  }
  SetTimer(nullptr, 0, 200, SeeAccessKeys);
}

TEST_F(WindowSession, PoseTimeLabelsAnswerTheirAccessKeys) {
  Start();
  form().Dispatch([&] {
    form().ListBox1.SetLines({kUntimed, kUntimed});
    form().ListBox1.SetItemIndex(1);
  });
  accessKeysSeen = {};
  SetTimer(nullptr, 0, 300, TypeAccessKeys);
  SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf("PoseTime1"), 0);
  // Alt+A checked "All lines", Alt+D took the default off the untimed line, which ungreyed the
  // field that Alt+T then gave the focus to, the one after "Time into the pose".
  EXPECT_TRUE(accessKeysSeen.allLinesChecked);
  EXPECT_FALSE(accessKeysSeen.defaultChecked);
  EXPECT_TRUE(accessKeysSeen.timeFocused);
}

TEST_F(WindowSession, PlayFromStartIsAPortMenuCommand) {
  Start();
  form().Dispatch([&] {
    form().ListBox1.SetLines({kUntimed, kUntimed});
    form().ListBox1.SetItemIndex(1);
  });
  // Disconnected, it does nothing; the item is there and runs the panel's command.
  SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf("PlayFromStart1"), 0);
  EXPECT_FALSE(form().Playing());
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
}

// Refuses every top-level window of the program's class, as a system out of resources would.
LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CBT_CREATEWNDW& created = *reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    if (created.lpcs->hwndParent == nullptr && !IS_INTRESOURCE(created.lpcs->lpszClass) &&
        std::wstring_view(created.lpcs->lpszClass) == L"TarvikControllerWindow") {
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(WindowSession, AWindowTheSystemRefusesIsAnErrorSayingSo) {
  HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseMainWindow, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  AnsweringFrontEnd frontEnd(folder(), {});
  TForm1 form(frontEnd);
  PanelWindow refused(form, frontEnd);
  try {
    refused.Start();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string_view(error.what()).substr(0, 27), "The window cannot be made: ");
  }
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(refused.Handle(), nullptr);
}

TEST_F(WindowSession, AFailedConnectSaysWhyBesideTheSquare) {
  Start();
  SetWindowTextW(Find("Edit7"), L"COM97");
  Pump();
  SendMessageW(window().Handle(), WM_COMMAND, MenuCommandOf("Conect1"), 0);
  const PassingTip& tip = window().ConnectTip();
  ASSERT_TRUE(tip.Shown());
  EXPECT_EQ(tip.Text(), L"cannot open port 'COM97': no such device");
  EXPECT_NE(IsWindowVisible(tip.Handle()), FALSE);
  RECT square;
  GetWindowRect(Find("Image1"), &square);
  RECT shown;
  GetWindowRect(tip.Handle(), &shown);
  EXPECT_GE(shown.left, square.right);
}

// Ports entered where each driver enters its own, for the length of a test.
class EnteredPorts {
 public:
  EnteredPorts() {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                    REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &key_, nullptr);
  }
  ~EnteredPorts() {
    for (const std::wstring& device : devices_) {
      RegDeleteValueW(key_, device.c_str());
    }
    RegCloseKey(key_);
  }
  EnteredPorts(const EnteredPorts&) = delete;
  EnteredPorts& operator=(const EnteredPorts&) = delete;
  EnteredPorts(EnteredPorts&&) = delete;
  EnteredPorts& operator=(EnteredPorts&&) = delete;

  void Enter(const std::wstring& device, const std::wstring& port) {
    ASSERT_EQ(
        RegSetValueExW(key_, device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    devices_.push_back(device);
  }

 private:
  HKEY key_ = nullptr;
  std::vector<std::wstring> devices_;
};

TEST(PortNames, AreTheSystemsPortsInNumberOrderAsTheyAreOpened) {
  EnteredPorts entered;
  entered.Enter(L"\\Device\\TarvikTest12", L"COM12");
  entered.Enter(L"\\Device\\TarvikTest7", L"COM7");
  const std::vector<std::wstring> names = SystemPortNames();
  const auto seven = std::find(names.begin(), names.end(), L"COM7");
  // From COM10 on, Windows opens a port only by its device path.
  const auto twelve = std::find(names.begin(), names.end(), L"\\\\.\\COM12");
  ASSERT_NE(seven, names.end());
  ASSERT_NE(twelve, names.end());
  EXPECT_LT(seven, twelve);
  EXPECT_EQ(std::find(names.begin(), names.end(), L"COM12"), names.end());
}

TEST_F(WindowSession, ClosingRunsTheExitSequence) {
  Start();
  // Start-up stored it already; it is back only if the exit stored it.
  ASSERT_TRUE(std::filesystem::remove(folder() / "config.dt"));
  SendMessageW(window().Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(frontEnd().ended, 0);
  EXPECT_EQ(test::ReadBytes(folder() / "config.dt").size(), 121U);
}

TEST_F(WindowSession, TheSessionsEndRunsTheExitSequence) {
  Start();
  ASSERT_FALSE(std::filesystem::exists(folder() / "TMP")) << "start-up stores no list";
  SendMessageW(window().Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(frontEnd().ended, 0);
  EXPECT_TRUE(std::filesystem::exists(folder() / "TMP"));
}

TEST_F(WindowSession, F1ShowsTheAboutBoxTitledWithTheCaption) {
  Start({"-k"});
  MSG key{window().Handle(), WM_KEYDOWN, VK_F1, 0, 0, {}};
  ASSERT_TRUE(window().PreTranslate(key));
  ASSERT_EQ(frontEnd().abouts.size(), 1U);
  EXPECT_EQ(frontEnd().abouts[0].substr(0, frontEnd().abouts[0].find('|')),
            "Tarvik Controller v1.0 Administrator");
}

struct TipsSearch {
  HWND passing;  // the tip that comes by itself, which holds no control's tooltip
  HWND found;
};

BOOL CALLBACK FindTips(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<TipsSearch*>(search);
  std::array<wchar_t, 32> kind{};
  GetClassNameW(window, kind.data(), static_cast<int>(kind.size()));
  if (window == wanted.passing || std::wstring_view(kind.data()) != TOOLTIPS_CLASSW) {
    return TRUE;
  }
  wanted.found = window;
  return FALSE;
}

// The tooltip a control shows, as the window's tooltip control holds it.
std::wstring ToolText(const PanelWindow& panel, HWND control) {
  TipsSearch search{panel.ConnectTip().Handle(), nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindTips, reinterpret_cast<LPARAM>(&search));
  HWND tips = search.found;
  HWND window = panel.Handle();
  std::array<wchar_t, 512> text{};
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  SendMessageW(tips, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  return text.data();
}

TEST_F(Typing, TooltipsFollowThePanel) {
  Start({"-k"});
  EXPECT_EQ(ToolText(window(), Find("TrackBar1")), L"400..2800");
  EXPECT_EQ(ToolText(window(), Find("Edit7")),
            L"Frames are sent with base 400, the lower limit at start");
  EXPECT_EQ(ToolText(window(), Find("SpeedButton5")).substr(0, 4), L"Min:");
  SetWindowTextW(Find("Edit15"), L"1000");
  Pump();
  EXPECT_NE(ToolText(window(), Find("Edit15")).find(L"base becomes 1000"), std::wstring::npos);
  // And at once beside the field, as a failed connect's reason is beside the red square.
  EXPECT_TRUE(window().ConnectTip().Shown());
  EXPECT_EQ(window().ConnectTip().Text(), ToolText(window(), Find("Edit15")));
}

// A value beyond the slider's range: the field is tinted and its tooltip says why, until the
// number is back in range.
TEST_F(Typing, AValueBeyondItsRangeIsMarked) {
  Start();
  HWND value = Find("Edit2");
  const auto background = [&] {
    UpdateWindow(value);
    HDC dc = GetDC(value);
    RECT inside;
    GetClientRect(value, &inside);
    const COLORREF colour = GetPixel(dc, inside.right - 3, inside.bottom / 2);
    ReleaseDC(value, dc);
    return colour;
  };
  const COLORREF usual = background();
  SetWindowTextW(value, L"2900");
  Pump();
  EXPECT_EQ(ToolText(window(), value).rfind(L"2900 is outside 400..2800", 0), 0U)
      << ToolText(window(), value).size();
  EXPECT_EQ(background(), RGB(0xF0, 0xA0, 0xA0));
  SetWindowTextW(value, L"1900");
  Pump();
  EXPECT_EQ(background(), usual);
  EXPECT_EQ(ToolText(window(), value), L"");
}

// The system's dialogs as the front end fills them in, answered with a name in "Models".
class DialogRecordingFrontEnd final : public WindowFrontEnd {
 public:
  using WindowFrontEnd::WindowFrontEnd;
  void EndProcess(int /*exitCode*/) override {}

  struct Call {
    bool save;
    DWORD flags;
    std::wstring startFolder;
    std::wstring title;
    std::wstring filter;  // its pairs, each end as "|"
  };
  std::vector<Call> calls;

 protected:
  BOOL ShowFileDialog(bool save, OPENFILENAMEW& dialog) override {
    std::wstring filter;
    for (const wchar_t* part = dialog.lpstrFilter; *part != L'\0'; part += wcslen(part) + 1) {
      filter += std::wstring(part) + L"|";
    }
    calls.push_back({save, dialog.Flags, dialog.lpstrInitialDir, dialog.lpstrTitle, filter});
    const std::wstring chosen = (std::filesystem::path(dialog.lpstrInitialDir) / L"walk").wstring();
    std::copy(chosen.begin(), chosen.end(), dialog.lpstrFile);
    dialog.lpstrFile[chosen.size()] = L'\0';
    return TRUE;
  }
};

class FileDialogs : public test::ScratchFolder {};

// Saving asks before replacing a file, with the system's own question; both dialogs start in
// "Models", made at the first of them, each with its own title, offering model files first; a
// name is used as typed (no extension is added).
TEST_F(FileDialogs, SaveAsksBeforeReplacingAndBothStartInModels) {
  DialogRecordingFrontEnd frontEnd(folder(), {});
  TForm1 form(frontEnd);
  ASSERT_TRUE(form.Dispatch([&] { form.FormCreate(); }));
  ASSERT_TRUE(form.Dispatch([&] { form.Run(Command::SaveModel); }));
  ASSERT_TRUE(form.Dispatch([&] { form.Run(Command::LoadModel); }));

  const std::filesystem::path models = folder() / L"Models";
  EXPECT_TRUE(std::filesystem::is_directory(models));
  ASSERT_EQ(frontEnd.calls.size(), 2U);
  EXPECT_TRUE(frontEnd.calls[0].save);
  EXPECT_NE(frontEnd.calls[0].flags & OFN_OVERWRITEPROMPT, 0U);
  EXPECT_EQ(frontEnd.calls[1].flags & OFN_OVERWRITEPROMPT, 0U);
  EXPECT_NE(frontEnd.calls[1].flags & OFN_FILEMUSTEXIST, 0U);
  EXPECT_EQ(frontEnd.calls[0].title, L"Save Models");
  EXPECT_EQ(frontEnd.calls[1].title, L"Load Models");
  for (const auto& call : frontEnd.calls) {
    EXPECT_EQ(std::filesystem::path(call.startFolder), models);
    EXPECT_EQ(call.filter, L"Model files (*.txt)|*.txt|All files (*.*)|*.*|");
  }
  EXPECT_TRUE(std::filesystem::exists(models / L"walk"));
}

}  // namespace
}  // namespace tarvik::win32::testing
