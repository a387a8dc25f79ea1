/*
 * The Windows wording for the same keys as the POSIX table, returned through the same function, so
 * a key added to one table belongs in the other too.
 */
#include <array>

#include "cli/help_words.h"

namespace tarvik::cli {
namespace {

// The plain literal needs its backslash doubled, while the raw one prints \\.\COM10 just as it
// stands.
constexpr std::array kWords = {
    HelpWord{"{stopped}", "stopped by Ctrl+C or Ctrl+Break"},
    HelpWord{"{user folder}", "%LOCALAPPDATA%\\Tarvik"},
    HelpWord{"{port}", R"(the serial port: COM1 to COM9 by their names, from COM10 on by the device
                    path, such as \\.\COM10.)"},
    HelpWord{"{play folder}", "the program folder: where config.dt and config.txt are looked for."},
    HelpWord{"{stop}", "Ctrl+C or Ctrl+Break"},
    HelpWord{"{gone}", "pulled, its driver stopped"},
};

}  // namespace

std::span<const HelpWord> SystemHelpWords() { return kWords; }

}  // namespace tarvik::cli
