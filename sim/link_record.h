#pragma once
// A note beside the simulator's link of who made it: the process (its id and start time, since
// ids are handed out again) and the terminal the link leads to. A later run that finds the link
// can then tell a leftover of a run that was killed, which it may replace, from a link that is in
// use or that someone else made, which it leaves alone. The note is the hidden file
// ".NAME.tarvik-sim" in the link's folder.

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik::sim {

struct LinkOwner {
  long long pid = 0;
  unsigned long long startTime = 0;  // in clock ticks since boot, as /proc gives it
  std::string terminal;

  friend bool operator==(const LinkOwner&, const LinkOwner&) = default;
};

[[nodiscard]] std::filesystem::path LinkRecordPath(const std::filesystem::path& link);

// This process, as the owner of a link to `terminal`.
[[nodiscard]] LinkOwner ThisProcessOwning(const std::string& terminal);

// Best effort: a record that cannot be written only means a later run will not replace the link.
void WriteLinkRecord(const std::filesystem::path& link, const LinkOwner& owner);
[[nodiscard]] std::optional<LinkOwner> ReadLinkRecord(const std::filesystem::path& link);
// Removes the record if it is `owner`'s.
void RemoveLinkRecord(const std::filesystem::path& link, const LinkOwner& owner);

// The run that left `link` has ended: its record names a process that is gone, and the link still
// leads to the terminal recorded. The owner, when so.
[[nodiscard]] std::optional<LinkOwner> EndedOwnerOf(const std::filesystem::path& link);

}  // namespace tarvik::sim
