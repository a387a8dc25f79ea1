/*
 * Pairs braced keys with their wording on a POSIX system and hands them out as a read-only view of
 * one constant table. The Windows file defines the same function with the same keys, so a program
 * links just one of the two.
 */
#include <array>

#include "cli/help_words.h"

namespace tarvik::cli {
namespace {

// 143 is 128 + 15, the shell's exit status for a run ended by SIGTERM. Line breaks and indents
// inside a raw string are part of the text, so re-indenting changes the help.
constexpr std::array kWords = {
    HelpWord{"{stopped}", "stopped by SIGINT (Ctrl+C); 143 stopped by SIGTERM"},
    HelpWord{"{user folder}", "$XDG_DATA_HOME/tarvik (default ~/.local/share/tarvik)"},
    HelpWord{"{port}",
             R"(the serial port. A name without "/" is first looked for as a file or link in
                    the program folder (where tarvik-sim publishes its port), then in /dev.)"},
    HelpWord{"{play folder}",
             "the program folder: where NAME, config.dt and config.txt are looked for."},
    HelpWord{"{stop}", "Ctrl+C or SIGTERM"},
    HelpWord{"{gone}", "pulled, the virtual robot ended"},
};

}  // namespace

std::span<const HelpWord> SystemHelpWords() { return kWords; }

}  // namespace tarvik::cli
