#pragma once
// What the help texts say of the system they run on: where the program folder lies, how a port is
// named, how a play is stopped. One file per platform, so that a Windows user reads nothing of
// /dev or signals.

#include <span>
#include <string_view>

namespace tarvik::cli {

struct HelpWord {
  std::string_view token;  // such as "{port}", in the help texts
  std::string_view text;
};

std::span<const HelpWord> SystemHelpWords();

}  // namespace tarvik::cli
