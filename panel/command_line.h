#pragma once
// What tarvik answers without opening its window, alike in both windows: --help and --version,
// decided before the toolkit starts, so that neither needs a display.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// The exit status when `arguments` (those after the program's name) ask for help or the version,
// which is then written to `out`; nothing when the window is to open.
std::optional<int> AnswerWithoutWindow(std::span<const std::string> arguments, std::ostream& out);

// The help's paragraphs on where the files live and how the program is ended, which differ per
// platform (command_line_linux.cpp, command_line_win32.cpp).
std::string_view PlatformHelpText();

}  // namespace tarvik
