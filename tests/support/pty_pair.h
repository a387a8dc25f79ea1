#pragma once
// A pseudo-terminal standing in for a serial line: the controller side is the robot's end, the
// terminal side is what the program opens by its device path (or through a link to it).

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::test {

class PtyPair {
 public:
  // Both descriptors close on exec; the controller side never blocks. Throws std::system_error.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  PtyPair(PtyPair&&) = delete;
  PtyPair& operator=(PtyPair&&) = delete;

  [[nodiscard]] int Controller() const { return controller_; }
  [[nodiscard]] int Terminal() const { return terminal_; }
  [[nodiscard]] const std::string& DevicePath() const { return devicePath_; }

  // Raw, like a serial adapter: the line discipline passes the bytes through as they come.
  void MakeRaw() const;
  // A full line then takes part of a write rather than holding the writer.
  void MakeTerminalNonBlocking() const;
  // Links `folder`/`name` to the terminal side, replacing a link of that name.
  void LinkAs(const std::filesystem::path& folder, std::string_view name = "COM3") const;

  // Lets go of one side; the other stays as it is.
  void CloseController();
  void CloseTerminal();

  // Appends what has arrived at the controller side by now; never waits. The count appended.
  std::size_t ReadAvailable(std::string& into) const;
  // Waits at most `timeoutMs` for bytes at the controller side and appends them; false when none
  // came or the line closed.
  bool ReadSome(std::string& into, int timeoutMs) const;

 private:
  int controller_ = -1;
  int terminal_ = -1;
  std::string devicePath_;
};

}  // namespace tarvik::test
