#pragma once
// "config.txt" beside "config.dt": what the 121-byte record cannot hold (a port typed as a device
// path, a speed that is not in the list, the playback settings), as "key=value" lines. The record
// stays what older copies and other tools read; this file only adds to it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

inline constexpr const char* kSideSettingsName = "config.txt";
// The most of it that is read; a larger file is refused whole, not read in part.
inline constexpr std::size_t kMaxSideSettingsBytes = std::size_t{1} << 20;

class SideSettings {
 public:
  // The value of the key's last line.
  [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
  // The key's value as an integer in min..max; nothing when it is missing, no number or out of
  // range.
  [[nodiscard]] std::optional<int> GetInt(std::string_view key, int min, int max) const;
  // Changes the value of the key's last line where it stands, or adds a line at the end. A value
  // with a line end cannot be kept in one line and is dropped, as is an empty key or one holding
  // '='.
  void Set(std::string_view key, std::string_view value);
  // Every line of the key.
  void Erase(std::string_view key);

  // Every line is kept as it was, in its place and with its own line end: comments, blank lines,
  // keys this copy does not know (a newer copy's settings survive an older one's exit) and lines
  // it cannot make sense of. Text() of a parsed text is that text.
  [[nodiscard]] static SideSettings Parse(std::string_view text);
  [[nodiscard]] std::string Text() const;

  // Why the file could not be read at start (it is there, but too large, no file or not
  // readable), as the error box says it; empty when it was read or was not there. A refused
  // file is never stored over.
  [[nodiscard]] const std::string& Refusal() const { return refusal_; }

  friend bool operator==(const SideSettings&, const SideSettings&) = default;

 private:
  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r", or nothing for a last line without one

    friend bool operator==(const Line&, const Line&) = default;
  };

  // Where the last line of `key` is, or nothing.
  [[nodiscard]] std::optional<std::size_t> Find(std::string_view key) const;

  friend SideSettings LoadSideSettings(const std::filesystem::path& programFolder);

  std::vector<Line> lines_;
  std::string refusal_;
};

// What could be read, and never an error: the record alone is a complete start. A missing file
// gives nothing; one that cannot be read gives nothing and says why in Refusal().
SideSettings LoadSideSettings(const std::filesystem::path& programFolder);

// Throws Error, naming the file, when `settings` would make a file larger than the start reads
// (a file read just under the limit, and the keys the run adds); such a file would be refused
// from then on, and every setting in it lost.
void RequireReadableSize(const std::filesystem::path& programFolder, const SideSettings& settings);

enum class SideSettingsSize {
  kReadable,  // refused, as RequireReadableSize() refuses it, when the start would not read it
  kWhole,     // for a rescue, which keeps everything, for the user to shorten before it is used
};

// Replaces the file atomically, unless `settings` were refused at start: that file is left as it
// is. Throws Error with the input/output text and the file's path, as StoreSettings does.
void StoreSideSettings(const std::filesystem::path& programFolder, const SideSettings& settings,
                       SideSettingsSize size = SideSettingsSize::kReadable);

}  // namespace tarvik
