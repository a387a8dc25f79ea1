/*
 * Looks through the arguments for an option that only needs text written, and returns status 0
 * once it is. The help joins the common text here with the platform's own paragraphs.
 */
#include "panel/command_line.h"

#include <algorithm>
#include <string_view>

#include "base/version.h"

namespace tarvik {
namespace {

constexpr std::string_view kHelp = R"(Usage: tarvik [-k]

Tarvik Controller poses a six-servo hobby robot over a serial port: set each joint with a
slider or by typing its position, record poses into a list, replay them, and keep them in
model files.

  -k         calibration mode (as the first argument): name the joints, narrow their ranges,
             set the default pose and the two limits; all of it is stored at exit
  --help     this text
  --version  the version
)";

}  // namespace

// An option counts at any place but only as a whole argument. Help is tested first, so it wins
// when both are given; -k alone yields nothing.
std::optional<int> AnswerWithoutWindow(std::span<const std::string> arguments, std::ostream& out) {
  const auto asked = [&](std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  if (asked("--help")) {
    out << kHelp << '\n' << PlatformHelpText();
    return 0;
  }
  if (asked("--version")) {
    out << "tarvik " << kVersion << '\n';
    return 0;
  }
  return std::nullopt;
}

}  // namespace tarvik
