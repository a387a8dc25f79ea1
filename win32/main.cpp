// The program: one window over the panel, run until the exit sequence ends it.

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/data_folder.h"
#include "base/error.h"
#include "base/folder_lock.h"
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

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  const std::filesystem::path folder = tarvik::DataFolder();
  // Held until the process ends.
  const tarvik::FolderLock lock(folder);
  if (lock.Busy()) {
    return RefuseSecondCopy(folder);
  }
  tarvik::win32::WindowFrontEnd frontEnd(folder,
                                         tarvik::win32::CommandLineArguments(__argc, __wargv));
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
