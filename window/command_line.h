#pragma once
// What tarvik answers without opening its window: --help and --version, decided before the
// application object exists, so that neither needs a display.

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tarvik::window {

// The exit status when `arguments` (those after the program's name) ask for help or the version,
// which is then written to `out`; nothing when the window is to open.
std::optional<int> AnswerWithoutWindow(std::span<const std::string> arguments, std::ostream& out);

}  // namespace tarvik::window
