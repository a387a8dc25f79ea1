// Starts the program and the reference windows in turn, each from a fresh folder of its own, and
// prints the median time from spawn to the program's "ready" line and the median peak resident
// size, beside the references': the bare window, and the floor (the program's window with no
// logic). A window that shows some text is started in the same rounds, for rows of context.
//
// Usage: start_probe <runs> <display label> <program> <bare window> <text window> <floor window>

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
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tarvik::bench::Clock;

// Milliseconds for one wait in poll, so 30 s. Each chunk of output starts the wait anew.
constexpr int kReadyTimeoutMs = 30'000;

// What one launch yields. The peak stays in KiB, the unit in which Linux gives ru_maxrss, until
// Starts turns it into MiB.
struct Start {
  double readyMs = 0;
  double peakKiB = 0;
};

// posix_spawn replaces the child's whole environment with the list it is given, so the probe
// variable goes after a copy of this process's own variables. Passing it alone would drop settings
// such as PATH or the display.
std::vector<std::string> EnvironmentWithProbe() {
  std::size_t count = 0;
  while (environ[count] != nullptr) {
    ++count;
  }
  std::vector<std::string> variables(environ, environ + count);
  variables.emplace_back("TARVIK_READY_PROBE=1");
  return variables;
}

// Launches one copy, times it up to its ready line, then reaps it for its peak memory. It blocks
// until the child has ended, so launches never overlap. Throws if the pipe or the spawn fails, or
// if the line never comes.
Start RunOnce(const fs::path& program) {
  // Has to live until the child is reaped, as the child runs from the copy in this folder. The
  // child's working directory is still the one of this process.
  const tarvik::test::TempFolder temp;
  const fs::path& folder = temp.Path();
  const fs::path copy = folder / program.filename();
  fs::copy_file(program, copy);

  std::array<int, 2> out{};
  // Close-on-exec keeps both pipe ends out of the started program. Only the duplicate made on its
  // standard output survives, since dup2 does not carry the flag over.
  if (pipe2(out.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> variables = EnvironmentWithProbe();
  // These pointers lead into the strings of variables, so that vector must stay alive and
  // unchanged until posix_spawn returns.
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  std::string path = copy.string();
  std::array<char*, 2> argv{path.data(), nullptr};

  // Taken after the copy and the argument lists are made, so the figure holds only the spawn and
  // the program's own start.
  const Clock::time_point started = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end. With it open, a child that died early would never bring
  // end of file, and the loop would sit out the full timeout.
  close(out[1]);
  // posix_spawn returns the error number itself. On failure there is no child to wait for, only
  // the read end to close.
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
    // Zero is end of file: the child closed its output or exited without the line.
    if (got <= 0) {
      break;
    }
    seen.append(chunk.data(), static_cast<std::size_t>(got));
    // Searches all the text so far, not just the last chunk, because a read may end in mid-line:
    // "rea" followed by "dy\n" still matches.
    ready = seen.find("ready\n") != std::string::npos;
  }
  // Read before the child is reaped, so its shutdown does not count as start time.
  result.readyMs = tarvik::bench::MillisecondsSince(started);
  close(out[0]);
  // Must come before wait4, which would otherwise block on a child that hangs. A child that did
  // report is left to exit by itself.
  if (!ready) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  // Repeats only when a signal interrupts the wait. wait4 gives the usage of this one child, where
  // RUSAGE_CHILDREN would give the largest of all children reaped so far.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peakKiB = static_cast<double>(usage.ru_maxrss);
  // Thrown only now, so that a failed start leaves no zombie behind.
  if (!ready) {
    throw std::runtime_error(path + " never reported ready");
  }
  return result;
}

struct Starts {
  std::vector<double> ms;
  std::vector<double> kib;
  void Add(const Start& start) {
    ms.push_back(start.readyMs);
    kib.push_back(start.peakKiB);
  }
  [[nodiscard]] double Ms() const { return tarvik::bench::Median(ms); }
  // KiB to MiB: a median of 51200 gives 50.0.
  [[nodiscard]] double MiB() const { return tarvik::bench::Median(kib) / 1024; }
};

// "start, peak RSS" of one beside the other's, for a row without an aim.
void PrintContextRow(const std::string& figure, const Starts& measured, const Starts& reference,
                     const std::string& referenceName) {
  using tarvik::bench::Format;
  using tarvik::bench::Ratio;
  tarvik::bench::PrintRow(
      figure, Format("%.1f ms", measured.Ms()) + Format(", %.1f MiB", measured.MiB()),
      Format("%.1f ms", reference.Ms()) + Format(", %.1f MiB ", reference.MiB()) + referenceName,
      Ratio(measured.Ms(), reference.Ms()) + ", " + Ratio(measured.MiB(), reference.MiB()),
      "(context)", std::nullopt);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: %s <runs> <label> <program> <bare window> <text window> <floor window>\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string label = argv[2];
  const fs::path program = fs::absolute(argv[3]);
  const fs::path bare = fs::absolute(argv[4]);
  const fs::path text = fs::absolute(argv[5]);
  const fs::path floor = fs::absolute(argv[6]);
  try {
    // The first start of each pays for reading the libraries from disk; users start warm.
    RunOnce(program);
    RunOnce(bare);
    RunOnce(text);
    RunOnce(floor);
    Starts programStarts;
    Starts bareStarts;
    Starts textStarts;
    Starts floorStarts;
    // One start of each per round, so a drift in the machine's speed falls on all four alike.
    for (int run = 0; run < runs; ++run) {
      programStarts.Add(RunOnce(program));
      floorStarts.Add(RunOnce(floor));
      bareStarts.Add(RunOnce(bare));
      textStarts.Add(RunOnce(text));
    }
    using tarvik::bench::Format;
    using tarvik::bench::Ratio;
    const std::string runsText = "median of " + std::to_string(runs);
    const double ms = programStarts.Ms();
    const double refMs = bareStarts.Ms();
    // With a bare median of 80 ms the aim is met up to 104 ms.
    tarvik::bench::PrintRow("start to window shown and idle, " + label + " (" + runsText + ")",
                            Format("%.1f ms", ms), Format("%.1f ms bare Qt window", refMs),
                            Ratio(ms, refMs), "≤ 1.3×", ms <= 1.3 * refMs);
    const double mib = programStarts.MiB();
    const double refMiB = bareStarts.MiB();
    tarvik::bench::PrintRow("peak RSS after start, " + label + " (" + runsText + ")",
                            Format("%.1f MiB", mib), Format("%.1f MiB bare Qt window", refMiB),
                            Ratio(mib, refMiB), "≤ 1.2×", mib <= 1.2 * refMiB);
    const double floorMs = floorStarts.Ms();
    // The program's medians are used again here; only the reference and the limit change. A floor
    // of 100 ms allows 115 ms.
    tarvik::bench::PrintRow(
        "start to window shown and idle beside the floor, " + label + " (" + runsText + ")",
        Format("%.1f ms", ms), Format("%.1f ms the same window with no logic (floor)", floorMs),
        Ratio(ms, floorMs), "≤ 1.15×", ms <= 1.15 * floorMs);
    const double floorMiB = floorStarts.MiB();
    tarvik::bench::PrintRow(
        "peak RSS after start beside the floor, " + label + " (" + runsText + ")",
        Format("%.1f MiB", mib), Format("%.1f MiB floor", floorMiB), Ratio(mib, floorMiB), "≤ 1.1×",
        mib <= 1.1 * floorMiB);
    PrintContextRow(
        "start and peak RSS, " + label + ", beside a window with one label and one line edit",
        programStarts, textStarts, "text window");
    // Here the text window is the one measured and the bare window the reference, so none of the
    // program's own starts enter this row.
    PrintContextRow("that text window beside the bare one, " + label +
                        ": what showing text costs before any control of the program",
                    textStarts, bareStarts, "bare Qt window");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start_probe: %s\n", error.what());
    return 1;
  }
  return 0;
}
