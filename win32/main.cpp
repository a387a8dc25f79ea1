// The program: one window over the panel, run until the exit sequence ends it.

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/error.h"
#include "base/folder_lock.h"
#include "panel/command_line.h"
#include "panel/front_end_rules.h"
#include "panel/main.h"
#include "win32/panel_window.h"
#include "win32/text_1251.h"
#include "win32/window_front_end.h"

namespace {

int RefuseSecondCopy(const std::filesystem::path& folder) {
  // A path made of UTF-8 text gives it back as the system's wide text.
  const std::wstring text = std::filesystem::path(tarvik::SecondCopyText(folder)).wstring();
  MessageBoxW(nullptr, text.c_str(), tarvik::win32::Widen(tarvik::kSecondCopyTitle).c_str(),
              MB_OK | MB_ICONERROR);
  return 1;
}

// --help and --version, answered before any window: to standard output when it is a file or a
// pipe, else to the console of the prompt the program was started from, else in a box (a
// program of the window subsystem started from Explorer has neither).
std::optional<int> AnswerWithoutWindow(const std::vector<std::string>& arguments) {
  std::ostringstream answer;
  const std::optional<int> answered = tarvik::AnswerWithoutWindow(arguments, answer);
  if (!answered) {
    return std::nullopt;
  }
  std::string text;
  for (const char c : answer.str()) {
    text += c == '\n' ? "\r\n" : std::string(1, c);
  }
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE &&
      (GetFileType(out) == FILE_TYPE_DISK || GetFileType(out) == FILE_TYPE_PIPE)) {
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return answered;
  }
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  if (AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    CloseHandle(console);
    FreeConsole();
  } else {
    MessageBoxW(nullptr, wide.c_str(), L"Tarvik Controller", MB_OK | MB_ICONINFORMATION);
  }
  return answered;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  std::vector<std::string> arguments = tarvik::win32::CommandLineArguments(__argc, __wargv);
  if (const std::optional<int> answered = AnswerWithoutWindow(arguments)) {
    return *answered;
  }
  const std::filesystem::path folder = tarvik::DataFolder();
  // Held until the process ends.
  const tarvik::FolderLock lock(folder);
  if (lock.Busy()) {
    return RefuseSecondCopy(folder);
  }
  tarvik::win32::WindowFrontEnd frontEnd(folder, std::move(arguments));
  tarvik::TForm1 form(frontEnd);
  tarvik::win32::PanelWindow window(form, frontEnd);
  try {
    window.Start();
  } catch (const tarvik::Error& error) {
    MessageBoxW(nullptr, tarvik::win32::Widen(error.what()).c_str(), L"Tarvik Controller",
                MB_OK | MB_ICONERROR);
    return 1;
  }
  // The messages, and the port's write under way: its end lets the next frame go at once.
  MSG message{};
  for (bool running = true; running;) {
    HANDLE port = window.PortEvent();
    const DWORD handles = port != nullptr ? 1 : 0;
    if (MsgWaitForMultipleObjectsEx(handles, &port, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
            WAIT_OBJECT_0 &&
        handles == 1) {
      window.OnPortEvent();
      continue;
    }
    while (running && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (message.message == WM_QUIT) {
        running = false;
      } else if (!window.PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  // The exit sequence has written everything; the port and the window are left to the system.
  return frontEnd.ExitCode().value_or(static_cast<int>(message.wParam));
}
