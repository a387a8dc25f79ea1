#pragma once
// The real tarvik-sim as a child process, with its output read line by line.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::sim {

class SimProcess {
 public:
  // Starts the built tarvik-sim with `args`.
  explicit SimProcess(const std::vector<std::string>& args);
  ~SimProcess();  // kills it if it is still running
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The next line of standard output, or nothing when the output ends or `patience` runs out.
  std::optional<std::string> ReadLine(
      std::chrono::milliseconds patience = std::chrono::seconds(20));
  // Lines until one starting with `prefix`, which is returned; nothing if it never comes.
  std::optional<std::string> ReadLineStartingWith(const std::string& prefix);

  void Signal(int signal) const;
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int Wait();
  // After Wait(), ReadLine() still gives the lines written before the end.
  // Standard error, all of it; only after Wait().
  [[nodiscard]] const std::string& ErrorOutput() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffered_;
  std::string errors_;
};

}  // namespace tarvik::sim
