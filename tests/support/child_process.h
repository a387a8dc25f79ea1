#pragma once
// A program run as a child process, its standard output read line by line as it comes and its
// standard error kept for the end.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::test {

class ChildProcess {
 public:
  // `argv[0]` is the program's path.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();  // kills it if it is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  // The next line of standard output; nothing when the output ends first or `patience` runs out.
  // The patience only guards against a hang: it is no measure of speed.
  std::optional<std::string> ReadLine(
      std::chrono::milliseconds patience = std::chrono::seconds(20));
  // Lines up to and including the first that starts with `prefix`; nothing if it never comes.
  std::optional<std::string> ReadLineStartingWith(const std::string& prefix);

  void Signal(int signal) const;
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // Reads both outputs to their ends, then waits: the exit status, or 128 + the ending signal.
  int Wait();
  // After Wait(): the standard output lines not read yet, and all of standard error.
  std::vector<std::string> RemainingLines();
  [[nodiscard]] const std::string& ErrorOutput() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string pending_;
  std::string errors_;
  std::optional<int> status_;
};

}  // namespace tarvik::test
