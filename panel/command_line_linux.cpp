/*
 * Supplies the Linux paragraphs that AnswerWithoutWindow prints after the common help. The view
 * refers to a string literal, which lives as long as the program, so callers may keep it.
 */
#include "panel/command_line.h"

namespace tarvik {

std::string_view PlatformHelpText() {
  return R"(Files: "config.dt" (the settings), "TMP" (the working pose list) and the "Models" folder are
kept in the folder of the tarvik file when it can be written or already holds config.dt;
otherwise in $XDG_DATA_HOME/tarvik (default ~/.local/share/tarvik). A port name without "/"
(such as COM3) is looked for in that folder, then in /dev.

SIGTERM, SIGINT and SIGHUP end the program as Exit does. When the settings or the list cannot
be stored then, they are written to the "rescue" folder of the per-user folder instead (or to
"tarvik-rescue" in the temporary folder), that folder is named on standard error and the exit
status is 1.
)";
}

}  // namespace tarvik
