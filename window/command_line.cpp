/*
 * Looks through the arguments for two options that are answered with text alone and returns the
 * exit status, or nothing so that start-up goes on. Other arguments, -k and unknown ones included,
 * are passed over without complaint.
 */
#include "window/command_line.h"

#include <algorithm>
#include <string_view>

#include "base/version.h"

namespace tarvik::window {
namespace {

// The text begins right after the parenthesis and ends in a line break, so it is written out as it
// stands.
constexpr std::string_view kHelp = R"(Usage: tarvik [-k]

Tarvik Controller poses a six-servo hobby robot over a serial port: set each joint with a
slider or by typing its position, record poses into a list, replay them, and keep them in
model files.

  -k         calibration mode (as the first argument): name the joints, narrow their ranges,
             set the default pose and the two limits; all of it is stored at exit
  --help     this text
  --version  the version

Files: "config.dt" (the settings), "TMP" (the working pose list) and the "Models" folder are
kept in the folder of the tarvik file when it can be written or already holds config.dt;
otherwise in $XDG_DATA_HOME/tarvik (default ~/.local/share/tarvik). A port name without "/"
(such as COM3) is looked for in that folder, then in /dev.

SIGTERM, SIGINT and SIGHUP end the program as Exit does. When the settings or the list cannot
be stored then, they are written to the "rescue" folder of the per-user folder instead (or to
"tarvik-rescue" in the temporary folder), that folder is named on standard error and the exit
status is 1.
)";

}  // namespace

std::optional<int> AnswerWithoutWindow(std::span<const std::string> arguments, std::ostream& out) {
  // Compares whole arguments at any position, so --help=x does not count.
  const auto asked = [&](std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  if (asked("--help")) {
    out << kHelp;
    return 0;
  }
  // Reached only without --help, so --version --help prints the help text.
  if (asked("--version")) {
    out << "tarvik " << kVersion << '\n';
    return 0;
  }
  return std::nullopt;
}

}  // namespace tarvik::window
