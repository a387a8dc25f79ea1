// tarvik-cli plot of a million-line model, run as a user runs it: its time and peak memory
// beside those of tarvik-cli check of the same file, which reads every line the same way. Plot
// holds each line's moment and positions as well (40 bytes a line), not the lines.
//
//   plot_figures [runs]

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "bench/common/quiet_run.h"
#include "tests/support/temp_folder.h"

int main(int argc, char** argv) {
  using namespace tarvik::bench;
  const int runs = argc > 1 ? std::stoi(argv[1]) : 5;
  constexpr int kLines = 1'000'000;
  constexpr double kMiB = 1024.0 * 1024.0;
  try {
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
    std::vector<double> plotMs, checkMs, plotPeak, checkPeak;
    for (int r = 0; r < runs; ++r) {
      const QuietRun check = RunQuietly({TARVIK_CLI_PATH, "check", model, "--folder", dir});
      const QuietRun plot =
          RunQuietly({TARVIK_CLI_PATH, "plot", model, "-o", svg, "--folder", dir});
      if (check.exitCode != 0 || plot.exitCode != 0) {
        throw std::runtime_error("tarvik-cli check or plot failed");
      }
      checkMs.push_back(check.ms);
      checkPeak.push_back(check.peakBytes / kMiB);
      plotMs.push_back(plot.ms);
      plotPeak.push_back(plot.peakBytes / kMiB);
    }
    const double plot = Median(plotMs);
    const double check = Median(checkMs);
    const double plotMiB = Median(plotPeak);
    const double checkMiB = Median(checkPeak);
    PrintRow(
        "tarvik-cli plot of a 1M-line model (43 MB) to SVG (800 × 400): time, peak RSS "
        "(median of " +
            std::to_string(runs) + ")",
        Format("%.0f ms", plot) + Format(", %.1f MiB", plotMiB),
        Format("%.0f ms", check) + Format(", %.1f MiB tarvik-cli check of it", checkMiB),
        Ratio(plot, check) + ", " + Ratio(plotMiB, checkMiB),
        "≤ 2× the time of check; memory ≤ check's + 48 B a line",
        plot <= 2 * check && plotMiB <= checkMiB + 48.0 * kLines / kMiB);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "plot_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
