#include "store/side_settings.h"

#include <cstddef>
#include <exception>

#include "base/error.h"
#include "store/file_system.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {
namespace {

// Far more than any setting needs; a larger file is not one of ours.
constexpr std::size_t kReadLimit = std::size_t{64} * 1024;

bool Storable(std::string_view key, std::string_view value) {
  return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos &&
         value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> SideSettings::Get(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void SideSettings::Set(std::string_view key, std::string_view value) {
  if (!Storable(key, value)) {
    return;
  }
  values_.insert_or_assign(std::string(key), std::string(value));
}

void SideSettings::Erase(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    values_.erase(found);
  }
}

SideSettings SideSettings::Parse(std::string_view text) {
  SideSettings settings;
  for (const std::string_view line : SplitListText(text)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      settings.Set(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return settings;
}

std::string SideSettings::Text() const {
  std::string text;
  for (const auto& [key, value] : values_) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
  }
  return text;
}

SideSettings LoadSideSettings(const std::filesystem::path& programFolder) {
  try {
    return SideSettings::Parse(
        ReadFile(programFolder / kSideSettingsName, OpenFor::kReading, kReadLimit));
  } catch (const std::exception&) {
    return {};
  }
}

void StoreSideSettings(const std::filesystem::path& programFolder, const SideSettings& settings) {
  const std::filesystem::path path = programFolder / kSideSettingsName;
  try {
    ReplaceFile(path, settings.Text());
  } catch (const FileFailure& failure) {
    throw Error(InOutErrorText(failure) + kFileNameSeparator + FullPathText(path));
  }
}

}  // namespace tarvik
