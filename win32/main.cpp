// The program: one window over the panel, run until the exit sequence ends it.

#include <windows.h>

#include "base/program_folder.h"
#include "panel/main.h"
#include "win32/panel_window.h"
#include "win32/window_front_end.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  tarvik::win32::WindowFrontEnd frontEnd(tarvik::ProgramFolder(),
                                         tarvik::win32::CommandLineArguments());
  tarvik::TForm1 form(frontEnd);
  tarvik::win32::PanelWindow window(form, frontEnd);
  window.Start();
  if (window.Handle() == nullptr) {
    return 1;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!window.PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The exit sequence has written everything; the port and the window are left to the system.
  return frontEnd.ExitCode().value_or(static_cast<int>(message.wParam));
}
