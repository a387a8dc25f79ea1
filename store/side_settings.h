#pragma once
// "config.txt" beside "config.dt": what the 121-byte record cannot hold (a port typed as a device
// path, a speed that is not in the list, the playback settings), as "key=value" lines. The record
// stays what older copies and other tools read; this file only adds to it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr const char* kSideSettingsName = "config.txt";

class SideSettings {
 public:
  [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
  // A value with a line end cannot be kept in one line and is dropped, as is an empty key or one
  // holding '='.
  void Set(std::string_view key, std::string_view value);
  void Erase(std::string_view key);

  // Lines of unknown keys are kept, so that a newer copy's settings survive an older one's exit.
  [[nodiscard]] static SideSettings Parse(std::string_view text);
  [[nodiscard]] std::string Text() const;

  friend bool operator==(const SideSettings&, const SideSettings&) = default;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// What could be read; a missing, unreadable or odd file gives what it holds that makes sense, or
// nothing, and never an error: the record alone is a complete start.
SideSettings LoadSideSettings(const std::filesystem::path& programFolder);

// Replaces the file atomically. Throws Error with the input/output text, as StoreSettings does.
void StoreSideSettings(const std::filesystem::path& programFolder, const SideSettings& settings);

}  // namespace tarvik
