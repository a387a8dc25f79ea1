// tarvik-cli play on a pseudo-terminal, run as a user runs it: the timed model's rows of
// bench/common/timed_play.h.

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "bench/common/robot_line.h"
#include "bench/common/timed_play.h"
#include "link/frame.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace tarvik::bench {
namespace {

// Plays the timed model with `options` and stamps each whole frame as it arrives at the robot's
// end.
std::vector<Clock::time_point> PlayAndStamp(const std::vector<std::string>& options) {
  const TempFolder folder;
  const RobotLine line(folder.Path());
  const std::string file = (folder.Path() / "walk.txt").string();
  std::string model;
  for (const char* pose : kTimedPlayLines) {
    model += std::string(pose) + "\r\n";
  }
  test::WriteBytes(file, model);
  std::vector<std::string> argv = {TARVIK_CLI_PATH,
                                   "play",
                                   file,
                                   "--port",
                                   "COM3",
                                   "--folder",
                                   folder.Path().string(),
                                   "--speed",
                                   std::to_string(kTimedPlayBaud),
                                   "--loop",
                                   std::to_string(kTimedPlayLoops)};
  argv.insert(argv.end(), options.begin(), options.end());
  test::ChildProcess cli(argv);
  std::string bytes;
  std::vector<Clock::time_point> arrivals;
  // Well past any pose's time without a byte: the play is over.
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

}  // namespace
}  // namespace tarvik::bench

int main() {
  namespace bench = tarvik::bench;
  try {
    bench::PrintPoseGaps("tarvik-cli play", bench::PlayAndStamp({"--in-between", "off"}));
    bench::PrintLineRate("tarvik-cli play", bench::PlayAndStamp({"--in-between", "on"}));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cli_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
