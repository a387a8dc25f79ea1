#include "tests/support/robot_end.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

namespace tarvik::test {

namespace {

constexpr char kMarker = '#';  // never part of a frame
constexpr int kSafetyTimeoutMs = 10000;

}  // namespace

RobotEnd::RobotEnd(const std::filesystem::path& folder, std::string_view name) {
  // Nothing rewritten, and a nearly full line takes part of a write.
  pty_.MakeRaw();
  pty_.MakeTerminalNonBlocking();
  pty_.LinkAs(folder, name);
}

void RobotEnd::Vanish() {
  pty_.CloseController();
  pty_.CloseTerminal();
}

std::string RobotEnd::ReadAvailable(std::size_t limit) const {
  std::string bytes;
  std::array<char, 4096> chunk{};
  while (bytes.size() < limit) {
    const ssize_t got =
        read(pty_.Controller(), chunk.data(), std::min(chunk.size(), limit - bytes.size()));
    if (got <= 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string RobotEnd::Drain(const std::function<bool()>& flush) {
  std::string bytes;
  while (flush()) {
    if (!pty_.ReadSome(bytes, kSafetyTimeoutMs)) {
      throw std::runtime_error("the program keeps frames back but the line brings nothing");
    }
  }
  // Writes to one terminal leave in the order they were made, so the marker comes last.
  while (write(pty_.Terminal(), &kMarker, 1) != 1) {
    if (errno != EAGAIN || !pty_.ReadSome(bytes, kSafetyTimeoutMs)) {
      throw std::system_error(errno, std::generic_category(), "cannot write the marker");
    }
  }
  for (;;) {
    if (const auto marker = bytes.find(kMarker); marker != std::string::npos) {
      bytes.erase(marker, 1);
      return bytes;
    }
    if (!pty_.ReadSome(bytes, kSafetyTimeoutMs)) {
      throw std::runtime_error("the marker never came back, or the line closed");
    }
  }
}

std::size_t RobotEnd::Fill() {
  // The kernel refuses a large write while room for a small one is left, so the pieces shrink down
  // to single bytes; and it frees room in the background, so only a pause that frees none ends it.
  std::array<char, 4096> filler{};
  filler.fill(kMarker);
  std::size_t total = 0;
  for (int quietRounds = 0; quietRounds < 3;) {
    std::size_t round = 0;
    for (const std::size_t piece :
         {std::size_t{4096}, std::size_t{256}, std::size_t{16}, std::size_t{1}}) {
      for (;;) {
        const ssize_t n = write(pty_.Terminal(), filler.data(), piece);
        if (n <= 0) {
          break;
        }
        round += static_cast<std::size_t>(n);
      }
    }
    total += round;
    quietRounds = round == 0 ? quietRounds + 1 : 0;
    usleep(20000);
  }
  return total;
}

}  // namespace tarvik::test
