#pragma once
// The robot's end of a serial line for the figure programs: a pseudo-terminal whose terminal side
// the panel opens as "COM3" in its program folder, and a second descriptor on that terminal for
// the reference writes.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include "tests/support/temp_folder.h"

namespace tarvik::bench {

using TempFolder = test_support::TempFolder;

class RobotLine {
 public:
  explicit RobotLine(const std::filesystem::path& programFolder) {
    std::array<char, 256> name{};
    if (openpty(&controller_, &terminal_, name.data(), nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    // Raw, so the line discipline passes the bytes through as they come.
    termios line{};
    tcgetattr(terminal_, &line);
    cfmakeraw(&line);
    tcsetattr(terminal_, TCSANOW, &line);
    fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
    std::filesystem::create_symlink(name.data(), programFolder / "COM3");
  }
  ~RobotLine() {
    close(terminal_);
    close(controller_);
  }
  RobotLine(const RobotLine&) = delete;
  RobotLine& operator=(const RobotLine&) = delete;

  [[nodiscard]] int Controller() const { return controller_; }
  [[nodiscard]] int Terminal() const { return terminal_; }

  // Waits for `count` bytes at the robot's end; false when they do not come within `timeoutMs`.
  bool Receive(std::string& into, std::size_t count, int timeoutMs = 2000) const {
    while (into.size() < count) {
      pollfd ready{controller_, POLLIN, 0};
      if (poll(&ready, 1, timeoutMs) <= 0) {
        return false;
      }
      std::array<char, 4096> chunk{};
      const ssize_t got = read(controller_, chunk.data(), chunk.size());
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        continue;
      }
      if (got <= 0) {
        return false;
      }
      into.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return true;
  }

  // Whatever has arrived; never waits.
  [[nodiscard]] std::size_t Drain() const {
    std::size_t total = 0;
    std::array<char, 4096> chunk{};
    for (;;) {
      const ssize_t got = read(controller_, chunk.data(), chunk.size());
      if (got <= 0) {
        return total;
      }
      total += static_cast<std::size_t>(got);
    }
  }

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

}  // namespace tarvik::bench
