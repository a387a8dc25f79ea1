// tarvik-cli play on a pseudo-terminal, run as a user runs it: the gaps between the poses' frames
// beside each pose's own time, and with in-between frames at 9600 baud the frame rate beside what
// the line carries.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "bench/common/robot_line.h"
#include "link/frame.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace tarvik::bench {
namespace {

// Three poses far apart, each with its own time to move into it.
constexpr int kTimesMs[] = {900, 300, 600};
constexpr const char* kTimedModel =
    "1000, 1000, 1000, 1000, 1000, 1000, 900,\r\n"
    "2000, 1600, 1200, 2000, 1600, 1200, 300,\r\n"
    "600, 2400, 1800, 600, 2400, 1800, 600,\r\n";
constexpr int kLoops = 2;

double Ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// Plays `model` with `options` and stamps each whole frame as it arrives at the robot's end.
std::vector<Clock::time_point> PlayAndStamp(const std::string& model,
                                            const std::vector<std::string>& options) {
  const TempFolder folder;
  const RobotLine line(folder.Path());
  const std::string file = (folder.Path() / "walk.txt").string();
  test::WriteBytes(file, model);
  std::vector<std::string> argv = {TARVIK_CLI_PATH, "play",     file,
                                   "--port",        "COM3",     "--folder",
                                   folder.Path().string()};
  argv.insert(argv.end(), options.begin(), options.end());
  test::ChildProcess cli(argv);
  std::string bytes;
  std::vector<Clock::time_point> arrivals;
  // A second without a byte is well past any pose's time here: the play is over.
  while (line.Receive(bytes, bytes.size() + 1, 1500)) {
    const Clock::time_point now = Clock::now();
    while (arrivals.size() < bytes.size() / kFrameSize) {
      arrivals.push_back(now);
    }
  }
  if (const int status = cli.Wait(); status != 0) {
    throw std::runtime_error("tarvik-cli play ended with " + std::to_string(status) + ": " +
                             cli.ErrorOutput());
  }
  return arrivals;
}

void PoseGaps() {
  const std::vector<Clock::time_point> arrivals =
      PlayAndStamp(kTimedModel, {"--loop", std::to_string(kLoops)});
  constexpr std::size_t kPoses = std::size(kTimesMs);
  if (arrivals.size() != kPoses * kLoops) {
    throw std::runtime_error("timed play: " + std::to_string(arrivals.size()) + " of " +
                             std::to_string(kPoses * kLoops) + " frames arrived");
  }
  std::string gaps;
  double worst = 0;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    const double gap = Ms(arrivals[i] - arrivals[i - 1]);
    worst = std::max(worst, std::abs(gap - kTimesMs[i % kPoses]));
    gaps += (gaps.empty() ? "" : " / ") + Format("%.1f", gap);
  }
  PrintRow("tarvik-cli play, poses timed 900 / 300 / 600 ms, looped twice: gaps between the "
           "poses' frames on the line (pty)",
           gaps + Format(" ms, worst %.2f ms off", worst), "300 / 600 / 900 / 300 / 600 ms set",
           "—", "within ± 10 ms", worst <= 10);
}

void InBetweenRate() {
  constexpr double kBaud = 9600;
  constexpr double kCarried = kBaud / (kFrameSize * 10);  // frames a second: 8 data bits, start, stop
  constexpr std::size_t kWindow = 10;  // frames over which a rate is taken
  const std::vector<Clock::time_point> arrivals =
      PlayAndStamp(kTimedModel, {"--in-between", "on", "--speed", "9600"});
  if (arrivals.size() <= kWindow) {
    throw std::runtime_error("in-between play: only " + std::to_string(arrivals.size()) +
                             " frames arrived");
  }
  double fastest = 0;
  for (std::size_t i = kWindow; i < arrivals.size(); ++i) {
    fastest = std::max(fastest, kWindow / (Ms(arrivals[i] - arrivals[i - kWindow]) / 1000));
  }
  double shortest = Ms(arrivals[1] - arrivals[0]);
  for (std::size_t i = 2; i < arrivals.size(); ++i) {
    shortest = std::min(shortest, Ms(arrivals[i] - arrivals[i - 1]));
  }
  const double overall =
      static_cast<double>(arrivals.size() - 1) / (Ms(arrivals.back() - arrivals.front()) / 1000);
  PrintRow("tarvik-cli play, in-between frames on at 9600 baud, poses timed 900 / 300 / 600 ms: "
           "frames a second on the line, fastest over " +
               std::to_string(kWindow) + " frames (" + std::to_string(arrivals.size()) +
               " frames, " + Format("%.1f/s overall", overall) +
               Format(", shortest gap %.2f ms; pty)", shortest),
           Format("%.1f frames/s", fastest),
           Format("%.1f frames/s the line carries (13 bytes × 10 bits)", kCarried),
           Ratio(fastest, kCarried), "never above the line's", fastest <= kCarried);
}

}  // namespace
}  // namespace tarvik::bench

int main() {
  try {
    tarvik::bench::PoseGaps();
    tarvik::bench::InBetweenRate();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cli_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
