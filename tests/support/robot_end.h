#pragma once
// The robot's end of a serial line: a pseudo-terminal, raw like a serial adapter, whose terminal
// side a program opens through a link in a folder. Nothing here ever waits without a bound.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support/pty_pair.h"

namespace tarvik::test {

class RobotEnd {
 public:
  // Links `folder`/`name` to the terminal, replacing a link of that name. The terminal side is
  // held too, so that the line stays up while the program has it closed. Throws std::system_error
  // when no pseudo-terminal can be had.
  explicit RobotEnd(const std::filesystem::path& folder, std::string_view name = "COM3");

  [[nodiscard]] const std::string& DevicePath() const { return pty_.DevicePath(); }
  [[nodiscard]] int Controller() const { return pty_.Controller(); }
  [[nodiscard]] int Terminal() const { return pty_.Terminal(); }

  // Leaves the terminal side to the program alone; Drain needs it, ReadAvailable does not.
  void ReleaseTerminal() { pty_.CloseTerminal(); }
  // The adapter is pulled out: the robot's side closes, the program's descriptor stays open.
  void Vanish();

  // What has arrived by now, at most `limit` bytes; never waits.
  [[nodiscard]] std::string ReadAvailable(std::size_t limit = std::string::npos) const;
  // Reads while `flush` (which hands the program's backlog to the line and says whether some is
  // still waiting) asks for room, then until a marker written behind the program's bytes arrives:
  // everything the program has written by then, with no waiting on time to know that nothing more
  // came. Throws std::runtime_error when the line brings nothing for ten seconds.
  std::string Drain(const std::function<bool()>& flush = [] { return false; });
  // Writes filler into the terminal side until the line takes no more, so that a program's writes
  // must wait; the count of filler bytes, which arrive ahead of anything written later.
  std::size_t Fill();

 private:
  PtyPair pty_;
};

}  // namespace tarvik::test
