#pragma once
// The --help texts.

#include <string>
#include <string_view>

namespace tarvik::cli {

// The text for `command`, or the overview for an empty or unknown one.
std::string HelpText(std::string_view command);

bool IsCommand(std::string_view name);

}  // namespace tarvik::cli
