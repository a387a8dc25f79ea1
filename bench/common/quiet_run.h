#pragma once
// A program run as a user runs it, its standard output thrown away: how long it took and the most
// memory it held at once, as wait4 reports them.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/common/figures.h"

namespace tarvik::bench {

struct QuietRun {
  double ms = 0;
  double peakBytes = 0;
  int exitCode = -1;  // -1 when it could not be started or did not end by itself
};

inline QuietRun RunQuietly(const std::vector<std::string>& args) {
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  QuietRun run;
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
    return run;
  }
  run.ms = MillisecondsSince(start);
  run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tarvik::bench
