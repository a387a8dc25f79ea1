/*
 * Stores a link's owner as one line of process id, start time and terminal, and judges by it
 * whether the link is a leftover. Reading gives nothing for a missing or malformed record, and
 * EndedOwnerOf passes that on, so a link without a readable record is not reported as left behind.
 */
#include "sim/link_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

namespace tarvik::sim {
namespace {

namespace fs = std::filesystem;

// A record is one short line; anything longer is not one of ours.
constexpr std::size_t kLongestRecord = 4096;
// Field 22 of /proc/PID/stat, counted from the state (field 3) after the name's last ')'.
constexpr int kStartTimeAfterName = 22 - 3;

std::optional<unsigned long long> StartTimeOf(long long pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The process name may itself hold blanks or a ')', so counting starts after the last one.
  const std::size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string field;
  // i = 0 reads field 3 and i = 19 reads field 22, which is what `field` holds when the loop ends.
  for (int i = 0; i <= kStartTimeAfterName; ++i) {
    if (!(fields >> field)) {
      return std::nullopt;
    }
  }
  unsigned long long startTime = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), startTime);
  if (error != std::errc() || end != field.data() + field.size()) {
    return std::nullopt;
  }
  return startTime;
}

// An id with no process yields no start time, and an id handed out again yields a different one;
// neither equals the recorded value.
bool Running(const LinkOwner& owner) { return StartTimeOf(owner.pid) == owner.startTime; }

}  // namespace

fs::path LinkRecordPath(const fs::path& link) {
  return link.parent_path() / ("." + link.filename().string() + ".tarvik-sim");
}

LinkOwner ThisProcessOwning(const std::string& terminal) {
  const long long pid = ::getpid();
  return {pid, StartTimeOf(pid).value_or(0), terminal};
}

void WriteLinkRecord(const fs::path& link, const LinkOwner& owner) {
  const std::string text = std::to_string(owner.pid) + " " + std::to_string(owner.startTime) + " " +
                           owner.terminal + "\n";
  // Never through a link someone put at the record's name.
  const int fd = ::open(LinkRecordPath(link).c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

std::optional<LinkOwner> ReadLinkRecord(const fs::path& link) {
  // O_NONBLOCK keeps the open from waiting for a writer if a FIFO stands at this name.
  const int fd =
      ::open(LinkRecordPath(link).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::array<char, kLongestRecord> buffer{};
  const ssize_t got = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  // A full buffer may hold just the beginning of something longer, so it is refused like an empty
  // read.
  if (got <= 0 || static_cast<std::size_t>(got) == buffer.size()) {
    return std::nullopt;
  }
  std::istringstream fields(std::string(buffer.data(), static_cast<std::size_t>(got)));
  LinkOwner owner;
  if (!(fields >> owner.pid >> owner.startTime >> owner.terminal) || owner.pid <= 0) {
    return std::nullopt;
  }
  return owner;
}

void RemoveLinkRecord(const fs::path& link, const LinkOwner& owner) {
  // A missing record equals no owner, and one since written by another run differs, so both are
  // left alone.
  if (ReadLinkRecord(link) == owner) {
    std::error_code ignored;
    fs::remove(LinkRecordPath(link), ignored);
  }
}

std::optional<LinkOwner> EndedOwnerOf(const fs::path& link) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose terminal has already gone still
  // passes.
  if (!fs::is_symlink(fs::symlink_status(link, error))) {
    return std::nullopt;
  }
  const fs::path target = fs::read_symlink(link, error);
  std::optional<LinkOwner> owner = ReadLinkRecord(link);
  // The test for a missing owner must come before the two that read through it.
  if (error || !owner || target != owner->terminal || Running(*owner)) {
    return std::nullopt;
  }
  return owner;
}

}  // namespace tarvik::sim
