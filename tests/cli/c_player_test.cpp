// The exported player compiled for this machine, as C and as C++ with warnings as errors: its
// frames are byte for byte those tarvik-cli play sends for the same model and settings, in order,
// each due within 8 ms of when play sent it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/cli_test_support.h"
#include "tests/cli/player_program.h"
#include "tests/cli/timed_play.h"
#include "tests/support/child_process.h"

namespace tarvik::cli {
namespace {

using test::ChildProcess;

struct PlayerCase {
  const char* name;
  const char* model;               // nullptr: the example walk
  const char* config;              // config.txt, as the window writes it
  std::vector<std::string> flags;  // given to export and play alike
  long loopUntilMs;                // -1: once; else two passes, which end by then
};

class HostPlayer : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(HostPlayer, MakesPlaysFramesOnTime) {
  const PlayerCase& row = GetParam();
  const TempFolder folder;
  WriteBytes(folder / "model.txt",
             row.model != nullptr ? std::string(row.model) : ReadBytes(TARVIK_EXAMPLE_WALK));
  WriteBytes(folder / "config.txt", row.config);
  WriteBytes(folder / "program.c", kPlayerProgram);
  std::vector<std::string> exportArgs = {
      "export", folder / "model.txt", "--format", "c-player", "--name", "motion",
      "-o",     folder / "motion.h"};
  exportArgs.insert(exportArgs.end(), row.flags.begin(), row.flags.end());
  const CliRun exported = RunCliIn(folder.Path(), exportArgs);
  ASSERT_EQ(exported.status, kExitOk) << exported.err;

  std::vector<std::vector<std::string>> compilers = {
      {TARVIK_SKETCH_CXX, "-x", "c++", "-std=c++11", "-Wall", "-Wextra", "-pedantic", "-Werror"}};
#ifdef TARVIK_SKETCH_CC
  compilers.push_back(
      {TARVIK_SKETCH_CC, "-x", "c", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"});
#endif
  std::vector<PlayerFrame> player;
  for (std::vector<std::string> command : compilers) {
    SCOPED_TRACE(command[0]);
    const std::string program = folder / "program";
    command.insert(command.end(), {folder / "program.c", "-o", program});
    ChildProcess compiler(command);
    ASSERT_EQ(compiler.Wait(), 0) << compiler.ErrorOutput();
    std::vector<std::string> argv = {program};
    if (row.loopUntilMs >= 0) {
      argv.push_back(std::to_string(row.loopUntilMs));
    }
    ChildProcess run(argv);
    ASSERT_EQ(run.Wait(), 0) << run.ErrorOutput();
    const std::vector<PlayerFrame> frames = ParsePlayerFrames(run.RemainingLines());
    if (!player.empty()) {
      ASSERT_EQ(frames.size(), player.size()) << "C and C++ differ";
    }
    player = frames;
  }
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(player.front().due, 0) << "the first pose goes at once";

  std::vector<std::string> playFlags = row.flags;
  if (row.loopUntilMs >= 0) {
    playFlags.insert(playFlags.end(), {"--loop", "2"});
  }
  const TimedPlay play = PlayTimed(folder.Path(), folder / "model.txt", playFlags, player.size());
  EXPECT_EQ(play.status, 0) << play.err;
  ASSERT_EQ(play.frames.size(), player.size());
  EXPECT_EQ(play.extra, "") << "play sent more than the player made";
  std::vector<long> due;
  due.reserve(player.size());
  for (const PlayerFrame& frame : player) {
    due.push_back(frame.due);
  }
  const std::vector<long> late = Lateness(play.frames, due);
  for (std::size_t i = 0; i < player.size(); ++i) {
    EXPECT_EQ(play.frames[i].frame, player[i].text) << "frame " << i;
    EXPECT_LE(late[i], 8) << "frame " << i << " due at " << player[i].due << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, HostPlayer,
    ::testing::Values(
        // A fresh folder's in-between frames, eased as the window's Play Settings leave it.
        PlayerCase{"WalkEased", nullptr, "play.easing=ease-in-out\n", {}, -1},
        // Numbers beyond the sliders' ranges, a line at once (one frame gap, 14 ms), the default
        // time from the flags over config.txt's, and the pass back to the first pose.
        PlayerCase{"BeyondTheRangesInALoop",
                   "400, 3000, 1600, 100, 2800, 1600, 200,\r\n"
                   "1600, 1600, 1600, 1600, 1600, 1600, 0,\r\n"
                   "2800, 400, 1000, 2000, 400, 2800,\r\n",
                   "play.steps=0\nplay.interval=300\nplay.easing=ease-in-out\n",
                   {"--in-between", "on", "--easing", "linear", "--interval", "250"},
                   2L * (200 + 14 + 250)},
        // Nothing ever changes: play sends the one frame, and the looping player ends rather
        // than searching on for a change.
        PlayerCase{"ALoopOfOnePoseEnds",
                   "1600, 1600, 1600, 1600, 1600, 1600, 100,\r\n"
                   "1600, 1600, 1600, 1600, 1600, 1600, 100,\r\n",
                   "",
                   {},
                   100000},
        // Without in-between frames on a slower line: each pose at its move's end, 28 ms apart
        // at the least.
        PlayerCase{"OffAt4800",
                   "400, 400, 400, 400, 400, 400, 100,\r\n"
                   "1600, 1600, 1600, 1600, 1600, 1600, 0,\r\n"
                   "2000, 2000, 2000, 2000, 2000, 2000, 0,\r\n"
                   "1000, 1000, 1000, 1000, 1000, 1000, 150,\r\n",
                   "",
                   {"--in-between", "off", "--speed", "4800"},
                   -1}),
    RowName());

}  // namespace
}  // namespace tarvik::cli
