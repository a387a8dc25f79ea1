#pragma once
// Pose list files ("TMP" and model files): single-byte text, one line per pose, each ending CR LF.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

inline constexpr const char* kWorkingListName = "TMP";

// Splits at CR LF, lone CR and lone LF; a last line without a line end still counts, an empty text
// has no lines.
std::vector<std::string> SplitListText(std::string_view text);

// The file's text split as SplitListText does. Throws Error 'Cannot open file "<path>". <reason>'
// when the file cannot be read.
std::vector<std::string> LoadListFile(const std::filesystem::path& path);

// Writes every line followed by CR LF, replacing the file atomically: a failed save leaves the old
// file whole. Throws Error 'Cannot create file "<path>". <reason>'.
void SaveListFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace tarvik
