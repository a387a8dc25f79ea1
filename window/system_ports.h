#pragma once
// The serial ports the system has now, for the port field's completions: the one place that looks
// into the system's device folder.

#include <QStringList>

#include <filesystem>
#include <string_view>

namespace tarvik::window {

// The USB serial adapters and CDC devices in `deviceFolder` and their stable by-id names, each
// group sorted.
QStringList SystemPortNames(const std::filesystem::path& deviceFolder);

// The entries of `folder` whose names start with `prefix`, sorted: their full paths, or their
// names alone when `bareNames`. None when the folder cannot be read.
QStringList EntriesStartingWith(const std::filesystem::path& folder, std::string_view prefix,
                                bool bareNames);

}  // namespace tarvik::window
