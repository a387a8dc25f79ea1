// tarvik-cli plot of a million-line model, run as a user runs it: its time and peak memory
// beside those of tarvik-cli check of the same file, which reads every line the same way. Plot
// holds each line's moment and positions as well (40 bytes a line), not the lines.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "tests/support/temp_folder.h"

namespace tarvik::bench {
namespace {

struct Run {
  double ms = 0;
  double peakMiB = 0;
};

// Runs the program with its output to /dev/null; its wall time and its peak resident memory.
Run RunQuietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    throw std::runtime_error("wait4 failed");
  }
  Run run{MillisecondsSince(start), static_cast<double>(usage.ru_maxrss) / 1024.0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    throw std::runtime_error(args[1] + " ended with " + std::to_string(status));
  }
  return run;
}

}  // namespace
}  // namespace tarvik::bench

int main(int argc, char** argv) {
  using namespace tarvik::bench;
  const int runs = argc > 1 ? std::stoi(argv[1]) : 5;
  try {
    constexpr int kLines = 1'000'000;
    const tarvik::test::TempFolder folder;
    const std::string model = (folder.Path() / "big.txt").string();
    {
      std::ofstream out(model, std::ios::binary);
      for (int i = 0; i < kLines; ++i) {
        const int knee = 1400 + (i * 37) % 500;
        out << "1600, " << knee << ", 1500, 1700, " << 3200 - knee << ", 1600, "
            << 200 + i % 5 * 100 << ",\r\n";
      }
    }
    const std::string svg = (folder.Path() / "big.svg").string();
    const std::string dir = folder.Path().string();
    std::vector<double> plotMs, checkMs, plotMiB, checkMiB;
    for (int r = 0; r < runs; ++r) {
      const Run check = RunQuietly({TARVIK_CLI_PATH, "check", model, "--folder", dir});
      const Run plot = RunQuietly({TARVIK_CLI_PATH, "plot", model, "-o", svg, "--folder", dir});
      checkMs.push_back(check.ms);
      checkMiB.push_back(check.peakMiB);
      plotMs.push_back(plot.ms);
      plotMiB.push_back(plot.peakMiB);
    }
    const double plot = Median(plotMs);
    const double check = Median(checkMs);
    const double plotPeak = Median(plotMiB);
    const double checkPeak = Median(checkMiB);
    PrintRow(
        "tarvik-cli plot of a 1M-line model (43 MB) to SVG (800 × 400): time, peak RSS "
        "(median of " +
            std::to_string(runs) + ")",
        Format("%.0f ms", plot) + Format(", %.1f MiB", plotPeak),
        Format("%.0f ms", check) + Format(", %.1f MiB tarvik-cli check of it", checkPeak),
        Ratio(plot, check) + ", " + Ratio(plotPeak, checkPeak),
        "≤ 2× the time of check; memory ≤ check's + 48 B a line",
        plot <= 2 * check && plotPeak <= checkPeak + 48.0 * kLines / (1024 * 1024));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "plot_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
