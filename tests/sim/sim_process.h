#pragma once
// The real tarvik-sim as a child process, with its output read line by line.

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace tarvik::sim {

class SimProcess : public test::ChildProcess {
 public:
  // Starts the built tarvik-sim with `args`.
  explicit SimProcess(const std::vector<std::string>& args) : ChildProcess(Command(args)) {}

 private:
  static std::vector<std::string> Command(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {TARVIK_SIM_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
};

}  // namespace tarvik::sim
