/*
 * Loads the settings record from the program folder, creating the file when it is missing, and
 * stores it back. Both directions go through the byte form of the record and turn file failures
 * into an Error that names the file. Loading assigns `settings` before it throws, so the caller
 * has a defined record even after a failure.
 */
#include "store/settings_file.h"

#include <algorithm>
#include <string>

#include "base/decimal.h"
#include "base/error.h"

namespace tarvik {
namespace {

std::filesystem::path SettingsPath(const std::filesystem::path& programFolder) {
  return programFolder / kSettingsFileName;
}

std::string RecordText(const TSettingsRecord& settings) {
  const SettingsBytes bytes = EncodeSettings(settings);
  return {bytes.begin(), bytes.end()};
}

// The error box's text, then on a line of its own the file it is about.
Error FileError(const std::string& text, const std::filesystem::path& path) {
  return Error(text + kFileNameSeparator + FullPathText(path));
}

void Replace(const std::filesystem::path& path, std::string_view content) {
  try {
    ReplaceFile(path, content);
  } catch (const FileFailure& failure) {
    throw FileError(InOutErrorText(failure), path);
  }
}

}  // namespace

std::string InOutErrorText(const FileFailure& failure) {
  switch (failure.fault()) {
    case FileFault::kNotFound:
      return "File not found";
    case FileFault::kAccessDenied:
      return "File access denied";
    case FileFault::kDiskFull:
      return "Disk full";
    case FileFault::kNotRegularFile:
      return std::string(kNotRegularFileText);
    case FileFault::kTooLarge:
      return std::string(kTooLargeText);
    case FileFault::kOther:
      break;
  }
  // The number alone tells the user nothing; the system's words say what went wrong.
  const std::string reason = failure.what();
  // A code of 5 with the reason "abc" reads "I/O error 5 (abc)"; without a reason the brackets are
  // left out.
  return "I/O error " + IntToStr(failure.code()) + (reason.empty() ? "" : " (" + reason + ")");
}

void LoadOrCreateSettings(const std::filesystem::path& programFolder, TSettingsRecord& settings) {
  const std::filesystem::path path = SettingsPath(programFolder);
  std::string read;
  try {
    // The limit keeps `read` no longer than the record, which the copy into the fixed array below
    // depends on.
    read = ReadFile(path, OpenFor::kReadingAndWriting, kSettingsRecordSize);
  } catch (const FileFailure& failure) {
    if (failure.fault() != FileFault::kNotFound) {
      // A file that exists but cannot be read gives an all-zero record, not the defaults, and is
      // left as it is.
      settings = DecodeSettings(SettingsBytes{});
      throw FileError(InOutErrorText(failure), path);
    }
    // Set before the write, so the defaults are in place even when creating the file throws.
    settings = DefaultSettings();
    Replace(path, RecordText(settings));
    return;
  }
  SettingsBytes bytes{};
  std::copy(read.begin(), read.end(), bytes.begin());
  settings = DecodeSettings(bytes);
  // Checked after decoding so that the part that was read is kept. A 54-byte file yields every
  // number up to PortNumber, then empty names and an AutoMode of 0.
  if (read.size() < kSettingsRecordSize) {
    throw FileError("Read beyond end of file", path);
  }
}

void StoreSettings(const std::filesystem::path& programFolder, const TSettingsRecord& settings) {
  const std::filesystem::path path = SettingsPath(programFolder);
  std::string old;
  try {
    // Read without the record-size limit, because bytes beyond the record have to be carried into
    // the replacement. If the file is missing, `old` stays empty and just the record is written.
    old = ReadFile(path, OpenFor::kReadingAndWriting);
  } catch (const FileFailure& failure) {
    // Deleted during the run: writing it again loses less than refusing to store.
    if (failure.fault() != FileFault::kNotFound) {
      throw FileError(InOutErrorText(failure), path);
    }
  }
  std::string content = RecordText(settings);
  if (old.size() > kSettingsRecordSize) {
    // Appends `old` from byte 121 to its end: a 130-byte file gets 121 new bytes followed by its
    // last 9.
    content.append(old, kSettingsRecordSize);
  }
  Replace(path, content);
}

}  // namespace tarvik
