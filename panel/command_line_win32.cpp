/*
 * Supplies the Windows paragraphs of the help as a view of a string literal.
 */
#include "panel/command_line.h"

namespace tarvik {

std::string_view PlatformHelpText() {
  // A raw string, so the backslashes in the paths and in the COM10 form stand single.
  return R"(Files: "config.dt" (the settings), "TMP" (the working pose list) and the "Models" folder are
kept beside tarvik.exe when that folder can be written or already holds config.dt; otherwise in
%LOCALAPPDATA%\Tarvik. The port field is used as typed: COM1 to COM9 by name, COM10 and above
as \\.\COM10.

Closing the window, Alt+F4, Exit, Ctrl+X and the end of the Windows session end the program
alike: the settings and the list are stored first.
)";
}

}  // namespace tarvik
