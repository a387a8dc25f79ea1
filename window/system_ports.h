#pragma once
// The serial ports the system has now, for the port field's completions; one file per platform.

#include <QStringList>

#include <filesystem>
#include <string_view>

namespace tarvik::window {

// On Linux the USB serial adapters and CDC devices in `deviceFolder` and their stable by-id
// names; on Windows the ports the system lists, `deviceFolder` unused. Each group sorted.
QStringList SystemPortNames(const std::filesystem::path& deviceFolder);

// The entries of `folder` whose names start with `prefix`, sorted: their full paths, or their
// names alone when `bareNames`. None when the folder cannot be read.
QStringList EntriesStartingWith(const std::filesystem::path& folder, std::string_view prefix,
                                bool bareNames);

}  // namespace tarvik::window
