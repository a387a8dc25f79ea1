#pragma once
// Pose list files ("TMP" and model files): single-byte text, one line per pose, each ending CR LF.

#include <filesystem>
#include <string>
#include <string_view>

#include "store/pose_lines.h"

namespace tarvik {

inline constexpr const char* kWorkingListName = "TMP";

// Splits at CR LF, lone CR and lone LF; a last line without a line end still counts, an empty text
// has no lines.
PoseLines SplitListText(std::string_view text);

// The file's text split as SplitListText does. Throws Error 'Cannot open file "<path>". <reason>'
// when the file cannot be read.
PoseLines LoadListFile(const std::filesystem::path& path);

// Writes every line followed by CR LF, replacing the file atomically: a failed save leaves the old
// file whole. Throws Error 'Cannot create file "<path>". <reason>'.
void SaveListFile(const std::filesystem::path& path, const PoseLines& lines);

}  // namespace tarvik
