#pragma once
// "config.dt" in the program's folder: read or created once at start, written once at exit.
// Failures throw Error with the platform's input/output text ("File not found",
// "File access denied", "Read beyond end of file", "Disk full", "I/O error <code>"), then a line
// end and the file's full path: "File access denied\n/usr/bin/config.dt".

#include <filesystem>
#include <string>

#include "store/file_system.h"
#include "store/settings_record.h"

namespace tarvik {

inline constexpr const char* kSettingsFileName = "config.dt";
// Between an error's text and the file it names.
inline constexpr const char* kFileNameSeparator = "\n";

// Reads the first record of an existing file (a longer file is fine), or creates the file with the
// defaults. On a short or unreadable file `settings` holds the bytes that were read and zero in the
// rest, and Error is thrown.
void LoadOrCreateSettings(const std::filesystem::path& programFolder, TSettingsRecord& settings);

// Replaces the first 121 bytes and keeps anything beyond them. Never leaves a torn file: the new
// content is written beside it, synced and renamed over. A missing file is created.
void StoreSettings(const std::filesystem::path& programFolder, const TSettingsRecord& settings);

// The input/output error's text for a failed file operation, without the file's name.
std::string InOutErrorText(const FileFailure& failure);

}  // namespace tarvik
