#pragma once
// A process in a session of its own whose controlling terminal is a given terminal, as a shell in
// a terminal window is. It lives until the object ends it.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

namespace tarvik::test {

class SessionOnTerminal {
 public:
  explicit SessionOnTerminal(const std::string& terminalPath) {
    std::array<int, 2> ready{};
    std::array<int, 2> hold{};
    if (pipe(ready.data()) != 0 || pipe(hold.data()) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe after a fork, and no return into the test.
      close(ready[0]);
      close(hold[1]);
      const int terminal = setsid() < 0 ? -1 : open(terminalPath.c_str(), O_RDWR);
      if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) {
        _exit(1);
      }
      (void)!write(ready[1], "+", 1);
      char byte = 0;
      (void)!read(hold[0], &byte, 1);  // until the test closes its end
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char byte = 0;
    started_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~SessionOnTerminal() { End(); }
  SessionOnTerminal(const SessionOnTerminal&) = delete;
  SessionOnTerminal& operator=(const SessionOnTerminal&) = delete;
  SessionOnTerminal(SessionOnTerminal&&) = delete;
  SessionOnTerminal& operator=(SessionOnTerminal&&) = delete;

  // The terminal is the session's now.
  [[nodiscard]] bool Started() const { return started_; }

  // The session ends; the terminal is nobody's controlling terminal any more.
  void End() {
    if (pid_ <= 0) {
      return;
    }
    close(hold_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  bool started_ = false;
};

}  // namespace tarvik::test
