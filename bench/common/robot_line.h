#pragma once
// The robot's end of a serial line for the figure programs: a pseudo-terminal whose terminal side
// the panel opens as "COM3" in its program folder, and a second descriptor on that terminal for
// the reference writes.

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/pty_pair.h"
#include "tests/support/temp_folder.h"

namespace tarvik::bench {

using TempFolder = test::TempFolder;

class RobotLine {
 public:
  explicit RobotLine(const std::filesystem::path& programFolder) {
    pty_.MakeRaw();
    pty_.LinkAs(programFolder);
  }

  [[nodiscard]] int Controller() const { return pty_.Controller(); }
  [[nodiscard]] int Terminal() const { return pty_.Terminal(); }

  // Waits for `count` bytes at the robot's end; false when they do not come within `timeoutMs`.
  bool Receive(std::string& into, std::size_t count, int timeoutMs = 2000) const {
    while (into.size() < count) {
      if (!pty_.ReadSome(into, timeoutMs)) {
        return false;
      }
    }
    return true;
  }

  // Whatever has arrived; never waits.
  [[nodiscard]] std::size_t Drain() const {
    std::string ignored;
    return pty_.ReadAvailable(ignored);
  }

 private:
  test::PtyPair pty_;
};

}  // namespace tarvik::bench
