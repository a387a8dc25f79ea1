/*
 * Holds a text file of "key=value" settings as a list of lines, each with its own line end, so
 * that joining them gives the parsed text back byte for byte. Lookups and changes search that list
 * directly, with no separate map to keep in step. Loading turns a failure into a refusal text kept
 * in the object instead of throwing. Storing checks that text first, so an object that carries one
 * writes nothing, while a missing file leaves it empty and can be created later.
 */
#include "store/side_settings.h"

#include <cstddef>
#include <utility>

#include "base/decimal.h"
#include "base/error.h"
#include "store/file_system.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {
namespace {

// The key may not hold '=' because the line is split at its first one: key "a=b" with value "c"
// would read back as key "a", value "b=c". A value may hold '='.
bool Storable(std::string_view key, std::string_view value) {
  return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos &&
         value.find_first_of("\r\n") == std::string_view::npos;
}

// The key a line sets: what stands before its first '='; nothing for a line without one.
std::optional<std::string_view> KeyOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  return line.substr(0, equals);
}

}  // namespace

std::optional<std::size_t> SideSettings::Find(std::string_view key) const {
  // Runs from the back so that the last of several lines with the same key wins. A line without
  // '=' gives no key and so matches nothing, not even an empty key.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    if (KeyOf(lines_[i].text) == key) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> SideSettings::Get(std::string_view key) const {
  const std::optional<std::size_t> line = Find(key);
  if (!line) {
    return std::nullopt;
  }
  // Find matched the whole text before the first '=', so that sign stands at key.size() and the
  // value starts one past it, possibly empty.
  return lines_[*line].text.substr(key.size() + 1);
}

std::optional<int> SideSettings::GetInt(std::string_view key, int min, int max) const {
  const std::optional<std::string> text = Get(key);
  if (!text) {
    return std::nullopt;
  }
  const std::optional<int> value = TryStrToInt(*text);
  if (!value || *value < min || *value > max) {
    return std::nullopt;
  }
  return value;
}

void SideSettings::Set(std::string_view key, std::string_view value) {
  if (!Storable(key, value)) {
    return;
  }
  std::string text = std::string(key) + "=" + std::string(value);
  if (const std::optional<std::size_t> line = Find(key)) {
    // Only the text changes; the line keeps its own end, and earlier duplicates stay.
    lines_[*line].text = std::move(text);
    return;
  }
  // Without this, adding "b=2" after an unended "a=1" would give the single line "a=1b=2".
  if (!lines_.empty() && lines_.back().end.empty()) {
    lines_.back().end = "\r\n";
  }
  lines_.push_back(Line{std::move(text), "\r\n"});
}

void SideSettings::Erase(std::string_view key) {
  // Removing just the last line would let an earlier duplicate take effect.
  std::erase_if(lines_, [key](const Line& line) { return KeyOf(line.text) == key; });
}

SideSettings SideSettings::Parse(std::string_view text) {
  SideSettings settings;
  while (!text.empty()) {
    const std::size_t stop = text.find_first_of("\r\n");
    if (stop == std::string_view::npos) {
      settings.lines_.push_back(Line{std::string(text), ""});
      break;
    }
    // "\r\n" counts as one end, otherwise a blank line would appear between the two characters.
    const std::size_t endSize = text.substr(stop, 2) == "\r\n" ? 2 : 1;
    settings.lines_.push_back(
        Line{std::string(text.substr(0, stop)), std::string(text.substr(stop, endSize))});
    text.remove_prefix(stop + endSize);
  }
  return settings;
}

std::string SideSettings::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.end;
  }
  return text;
}

SideSettings LoadSideSettings(const std::filesystem::path& programFolder) {
  const std::filesystem::path path = programFolder / kSideSettingsName;
  SideSettings settings;
  try {
    // One byte past the limit shows a file beyond it.
    const std::string text = ReadFile(path, OpenFor::kReading, kMaxSideSettingsBytes + 1);
    if (text.size() > kMaxSideSettingsBytes) {
      settings.refusal_ = "File too large (over 1 MiB)";
    } else {
      settings = SideSettings::Parse(text);
    }
  } catch (const FileFailure& failure) {
    // A missing file is an ordinary first start, so no refusal is set and a later store may create
    // it.
    if (failure.fault() != FileFault::kNotFound) {
      settings.refusal_ = InOutErrorText(failure);
    }
  }
  if (!settings.refusal_.empty()) {
    settings.refusal_ += kFileNameSeparator + FullPathText(path);
  }
  return settings;
}

void RequireReadableSize(const std::filesystem::path& programFolder, const SideSettings& settings) {
  const std::size_t size = settings.Text().size();
  if (settings.Refusal().empty() && size > kMaxSideSettingsBytes) {
    throw Error("File too large (over 1 MiB): the settings would take " +
                IntToStr(static_cast<long long>(size)) + " bytes, which the next start refuses" +
                kFileNameSeparator + FullPathText(programFolder / kSideSettingsName));
  }
}

void StoreSideSettings(const std::filesystem::path& programFolder, const SideSettings& settings,
                       SideSettingsSize size) {
  if (!settings.Refusal().empty()) {
    return;
  }
  if (size == SideSettingsSize::kReadable) {
    RequireReadableSize(programFolder, settings);
  }
  const std::filesystem::path path = programFolder / kSideSettingsName;
  try {
    ReplaceFile(path, settings.Text());
  } catch (const FileFailure& failure) {
    throw Error(InOutErrorText(failure) + kFileNameSeparator + FullPathText(path));
  }
}

}  // namespace tarvik
