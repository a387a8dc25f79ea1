#pragma once
// tarvik-cli play run as a child process on a pseudo-terminal this test holds, each frame stamped
// with when its first byte reached the robot's end.

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/support/child_process.h"
#include "tests/support/robot_end.h"

namespace tarvik::cli {

struct TimedFrame {
  std::string frame;
  std::chrono::steady_clock::time_point at;
};

struct TimedPlay {
  int status = -1;
  std::string err;
  std::vector<TimedFrame> frames;
  std::string extra;  // bytes after the frames looked for, or of a frame left whole
};

// How late each frame came after `due` (ms from the play's start), counted from the play's start
// as the frames show it: the moment that makes the earliest of them on time, so that a first frame
// that happened to be read late does not make the others look early.
inline std::vector<long> Lateness(const std::vector<TimedFrame>& frames,
                                  const std::vector<long>& due) {
  std::vector<long> at;
  for (std::size_t i = 0; i < frames.size() && i < due.size(); ++i) {
    at.push_back(
        std::chrono::duration_cast<std::chrono::milliseconds>(frames[i].at - frames[0].at).count() -
        due[i]);
  }
  const long start = at.empty() ? 0 : *std::min_element(at.begin(), at.end());
  for (long& late : at) {
    late -= start;
  }
  return at;
}

// Plays `model` from `folder` (its config.dt and config.txt) through `folder`/P, reading until
// `frames` frames have come (or 30 s, against a hang), then until the player has ended.
inline TimedPlay PlayTimed(const std::filesystem::path& folder, const std::filesystem::path& model,
                           const std::vector<std::string>& options, std::size_t frames) {
  using Clock = std::chrono::steady_clock;
  test::RobotEnd robot(folder, "P");
  robot.ReleaseTerminal();
  std::vector<std::string> argv = {TARVIK_CLI_PATH, "play",         model.string(), "--port", "P",
                                   "--folder",      folder.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  test::ChildProcess cli(argv);
  TimedPlay play;
  std::string bytes;
  std::vector<Clock::time_point> stamps;  // when each byte came
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
  while (bytes.size() < frames * kFrameSize && Clock::now() < giveUp) {
    pollfd ready{robot.Controller(), POLLIN, 0};
    if (poll(&ready, 1, 10) > 0) {
      const Clock::time_point now = Clock::now();
      const std::string got = robot.ReadAvailable();
      bytes += got;
      stamps.insert(stamps.end(), got.size(), now);
    }
  }
  play.status = cli.Wait();
  play.err = cli.ErrorOutput();
  for (std::size_t at = 0; at + kFrameSize <= std::min(bytes.size(), frames * kFrameSize);
       at += kFrameSize) {
    play.frames.push_back({bytes.substr(at, kFrameSize), stamps[at]});
  }
  play.extra = bytes.substr(play.frames.size() * kFrameSize) + robot.ReadAvailable();
  return play;
}

}  // namespace tarvik::cli
