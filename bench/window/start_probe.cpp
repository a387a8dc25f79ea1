// Starts the program and the bare reference window alternately, each from a fresh folder of its
// own, and prints the median time from spawn to the program's "ready" line and the median peak
// resident size, beside the reference's.
//
// Usage: start_probe <runs> <display label> <program> <bare window>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tarvik::bench::Clock;

constexpr int kReadyTimeoutMs = 30'000;

struct Start {
  double readyMs = 0;
  double peakKiB = 0;
};

std::vector<std::string> EnvironmentWithProbe() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  variables.emplace_back("TARVIK_READY_PROBE=1");
  return variables;
}

Start RunOnce(const fs::path& program) {
  std::string folderName = (fs::temp_directory_path() / "tarvik-start-XXXXXX").string();
  if (mkdtemp(folderName.data()) == nullptr) {
    throw std::runtime_error("cannot make a program folder");
  }
  const fs::path folder = folderName;
  const fs::path copy = folder / program.filename();
  fs::copy_file(program, copy);

  std::array<int, 2> out{};
  if (pipe2(out.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> variables = EnvironmentWithProbe();
  std::vector<char*> envp;
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  std::string path = copy.string();
  std::array<char*, 2> argv{path.data(), nullptr};

  const Clock::time_point started = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + path);
  }

  Start result;
  std::string seen;
  bool ready = false;
  while (!ready) {
    pollfd readable{out[0], POLLIN, 0};
    if (poll(&readable, 1, kReadyTimeoutMs) <= 0) {
      break;
    }
    std::array<char, 256> chunk{};
    const ssize_t got = read(out[0], chunk.data(), chunk.size());
    if (got <= 0) {
      break;
    }
    seen.append(chunk.data(), static_cast<std::size_t>(got));
    ready = seen.find("ready\n") != std::string::npos;
  }
  result.readyMs = tarvik::bench::MillisecondsSince(started);
  close(out[0]);
  if (!ready) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peakKiB = static_cast<double>(usage.ru_maxrss);
  fs::remove_all(folder);
  if (!ready) {
    throw std::runtime_error(path + " never reported ready");
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <runs> <label> <program> <bare window>\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string label = argv[2];
  const fs::path program = fs::absolute(argv[3]);
  const fs::path bare = fs::absolute(argv[4]);
  try {
    // The first start of each pays for reading the libraries from disk; users start warm.
    RunOnce(program);
    RunOnce(bare);
    std::vector<double> programMs, bareMs, programKiB, bareKiB;
    for (int run = 0; run < runs; ++run) {
      const Start p = RunOnce(program);
      const Start b = RunOnce(bare);
      programMs.push_back(p.readyMs);
      bareMs.push_back(b.readyMs);
      programKiB.push_back(p.peakKiB);
      bareKiB.push_back(b.peakKiB);
    }
    using tarvik::bench::Format;
    using tarvik::bench::Median;
    const double ms = Median(programMs);
    const double refMs = Median(bareMs);
    const std::string runsText = "median of " + std::to_string(runs);
    tarvik::bench::PrintRow("start to window shown and idle, " + label + " (" + runsText + ")",
                            Format("%.1f ms", ms), Format("%.1f ms bare Qt window", refMs),
                            tarvik::bench::Ratio(ms, refMs), "≤ 1.3×", ms <= 1.3 * refMs);
    const double kib = Median(programKiB);
    const double refKiB = Median(bareKiB);
    tarvik::bench::PrintRow("peak RSS after start, " + label + " (" + runsText + ")",
                            Format("%.1f MiB", kib / 1024),
                            Format("%.1f MiB bare Qt window", refKiB / 1024),
                            tarvik::bench::Ratio(kib, refKiB), "≤ 1.2×", kib <= 1.2 * refKiB);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start_probe: %s\n", error.what());
    return 1;
  }
  return 0;
}
