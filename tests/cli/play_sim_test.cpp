// tarvik-cli play against the real virtual robot, both as child processes.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/cli_test_support.h"
#include "tests/support/child_process.h"

namespace tarvik::cli {
namespace {

using test::ChildProcess;

// tarvik-sim --headless publishing its port as P in a fresh folder, which is also the program
// folder of the tarvik-cli runs against it.
class SimulatedRobot {
 public:
  SimulatedRobot()
      : sim_({TARVIK_SIM_PATH, "--headless", "--folder", folder_.Path().string(), "--port", "P"}) {
    listening_ = sim_.ReadLineStartingWith("listening on").has_value();
  }

  [[nodiscard]] bool Listening() const { return listening_; }
  [[nodiscard]] const TempFolder& Folder() const { return folder_; }

  // The positions of the next frame the robot reads, "400 400 400 400 400 400".
  std::optional<std::string> NextFrame() {
    std::optional<std::string> line = sim_.ReadLineStartingWith("frame ");
    return line ? std::optional<std::string>(PositionsOf(*line)) : std::nullopt;
  }

  // The robot's process is killed, as a crash would end it: its end of the line goes away.
  void Kill() {
    sim_.Signal(SIGKILL);
    sim_.Wait();
  }

  // Ends the robot; the positions of every frame it read that NextFrame() did not give, and its
  // summary line.
  std::vector<std::string> Stop(std::string& summary) {
    sim_.Signal(SIGTERM);
    sim_.Wait();
    std::vector<std::string> frames;
    for (const std::string& line : sim_.RemainingLines()) {
      if (line.starts_with("frame ")) {
        frames.push_back(PositionsOf(line));
      } else if (line.starts_with("summary: ")) {
        summary = line;
      }
    }
    return frames;
  }

 private:
  static std::string PositionsOf(const std::string& frameLine) {
    const std::size_t arrow = frameLine.find(" -> ");
    return arrow == std::string::npos ? frameLine : frameLine.substr(arrow + 4);
  }

  TempFolder folder_;
  ChildProcess sim_;
  bool listening_ = false;
};

std::vector<std::string> PlayArgs(const SimulatedRobot& robot, const std::string& model,
                                  const std::vector<std::string>& options) {
  std::vector<std::string> args = {
      TARVIK_CLI_PATH, "play", model, "--port", "P", "--folder", robot.Folder().Path().string()};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

std::string All(int position) {
  const std::string p = std::to_string(position);
  return p + " " + p + " " + p + " " + p + " " + p + " " + p;
}

struct PlayCase {
  const char* name;
  const char* model;
  std::vector<std::string> options;
  std::vector<std::string> received;
  const char* config = nullptr;   // config.txt of the program folder, as the window writes it
  const char* warning = nullptr;  // what standard error says besides
};

// In-between frames on, eased, 60 ms a line: four frames a move at 9600 baud.
constexpr const char* kEasedConfig =
    "play.interval=60\nplay.steps=4\nplay.easing=ease-in-out\nplay.loop=0\n";

class PlayToRobot : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayToRobot, SendsExactlyTheseFramesInOrder) {
  SimulatedRobot robot;
  ASSERT_TRUE(robot.Listening());
  const std::string model = robot.Folder() / "model";
  WriteBytes(model, GetParam().model);
  if (GetParam().config != nullptr) {
    WriteBytes(robot.Folder() / "config.txt", GetParam().config);
  }

  ChildProcess cli(PlayArgs(robot, model, GetParam().options));
  EXPECT_EQ(cli.Wait(), 0) << cli.ErrorOutput();
  if (GetParam().warning != nullptr) {
    EXPECT_NE(cli.ErrorOutput().find(model + GetParam().warning), std::string::npos)
        << cli.ErrorOutput();
  }
  std::string summary;
  EXPECT_EQ(robot.Stop(summary), GetParam().received);
  EXPECT_EQ(summary,
            "summary: frames " + std::to_string(GetParam().received.size()) + ", bad bytes 0");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PlayToRobot,
    ::testing::Values(
        PlayCase{"ThreeLines",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                 "664, 1428, 1414, 1407, 2070, 2178,\r\n",
                 {"--interval", "20"},
                 {All(400), All(1600), "664 1428 1414 1407 2070 2178"}},
        // Played in the default time, and named as check names it.
        PlayCase{"UnreadableTime",
                 "400, 400, 400, 400, 400, 400, 600001,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n",
                 {"--interval", "20"},
                 {All(400), All(1600)},
                 nullptr,
                 ":1: warning: the time 600001 ms is beyond 600000 ms (played in the default "
                 "time, 20 ms)"},
        // Only a pose equal to the one just written is held back, not one seen earlier.
        PlayCase{"RepeatNotSentAgain",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                 "400, 400, 400, 400, 400, 400,\r\n",
                 {"--interval", "10"},
                 {All(400), All(1600), All(400)}},
        // Each joint on its own course; the in-betweens of joint 4 round 1600⅓ and 1600⅔.
        PlayCase{"StepsInBetween",
                 "400, 1000, 1600, 1600, 2800, 400,\r\n"
                 "1000, 400, 1600, 1601, 2200, 403,\r\n",
                 {"--steps", "2", "--interval", "30"},
                 {"400 1000 1600 1600 2800 400", "600 800 1600 1600 2600 401",
                  "800 600 1600 1601 2400 402", "1000 400 1600 1601 2200 403"}},
        PlayCase{"LoopTwice",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n",
                 {"--loop", "2", "--fps", "50"},
                 {All(400), All(1600), All(400), All(1600)}},
        // The pass back to the first pose is smoothed like any other move.
        PlayCase{"LoopTwiceWithSteps",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1000, 1000, 1000, 1000, 1000, 1000,\r\n",
                 {"--loop", "2", "--steps", "1", "--interval", "20"},
                 {All(400), All(700), All(1000), All(700), All(400), All(700), All(1000)}},
        // Each line's own time sets how many frames its move has at the line's speed: 40 ms
        // carries two, 0 ms only the pose, and the default time of 60 ms four.
        PlayCase{
            "LineTimesSetTheInBetweenFrames",
            "400, 400, 400, 400, 400, 400, 900,\r\n"
            "1000, 1000, 1000, 1000, 1000, 1000, 40,\r\n"
            "1600, 1600, 1600, 1600, 1600, 1600, 0,\r\n"
            "400, 400, 400, 400, 400, 400,\r\n",
            {"--in-between", "on", "--interval", "60"},
            {All(400), All(700), All(1000), All(1600), All(1300), All(1000), All(700), All(400)}},
        // The window's settings play the model alike; the way back passes the same positions.
        PlayCase{"DefaultsFromConfig",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                 "400, 400, 400, 400, 400, 400,\r\n",
                 {},
                 {All(400), All(588), All(1000), All(1412), All(1600), All(1412), All(1000),
                  All(588), All(400)},
                 kEasedConfig},
        PlayCase{"FlagsOverrideConfig",
                 "400, 400, 400, 400, 400, 400,\r\n"
                 "1600, 1600, 1600, 1600, 1600, 1600,\r\n",
                 {"--in-between", "off", "--loop", "2"},
                 {All(400), All(1600), All(400), All(1600)},
                 kEasedConfig},
        PlayCase{"StepsEased",
                 "400, 1000, 1600, 1600, 2800, 400,\r\n"
                 "1000, 400, 1600, 1601, 2200, 403,\r\n",
                 {"--steps", "2", "--easing", "ease-in-out", "--interval", "30"},
                 {"400 1000 1600 1600 2800 400", "556 844 1600 1600 2644 401",
                  "844 556 1600 1601 2356 402", "1000 400 1600 1601 2200 403"}}),
    RowName());

// config.txt's loop plays on until stopped, as the window's does.
TEST(PlayToRobot, LoopsWhenConfigSaysSo) {
  SimulatedRobot robot;
  ASSERT_TRUE(robot.Listening());
  const std::string model = robot.Folder() / "model";
  WriteBytes(model, "400, 400, 400, 400, 400, 400,\r\n1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  WriteBytes(robot.Folder() / "config.txt", "play.interval=10\nplay.loop=1\n");

  ChildProcess cli(PlayArgs(robot, model, {}));
  for (const int position : {400, 1600, 400, 1600, 400}) {
    EXPECT_EQ(robot.NextFrame(), All(position));
  }
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(), 130);
  EXPECT_NE(cli.ErrorOutput().find("stopped at line"), std::string::npos) << cli.ErrorOutput();
}

TEST(PlayToRobot, ALineThatCannotBeReadStopsThePlayBeforeAnyFrame) {
  SimulatedRobot robot;
  ASSERT_TRUE(robot.Listening());
  const std::string model = robot.Folder() / "model";
  WriteBytes(model,
             "400, 400, 400, 400, 400, 400,\r\n"
             "1600,, 1600, 1600, 1600, 1600,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600,\r\n");

  ChildProcess cli(PlayArgs(robot, model, {"--interval", "10"}));
  EXPECT_EQ(cli.Wait(), 2);
  EXPECT_NE(cli.ErrorOutput().find(model + ":2: '' is not a valid integer value"),
            std::string::npos)
      << cli.ErrorOutput();
  EXPECT_NE(cli.ErrorOutput().find("nothing sent"), std::string::npos) << cli.ErrorOutput();
  std::string summary;
  EXPECT_TRUE(robot.Stop(summary).empty());
  EXPECT_EQ(summary, "summary: frames 0, bad bytes 0");
}

struct StopCase {
  const char* name;
  int signal;
  int status;
};

class StopPlay : public ::testing::TestWithParam<StopCase> {};

// The interval is far longer than any test may take: only a stop that does not wait for the next
// pose lets this test end.
TEST_P(StopPlay, StopsAtOnceAndSaysHowFarItGot) {
  SimulatedRobot robot;
  ASSERT_TRUE(robot.Listening());
  const std::string model = robot.Folder() / "model";
  WriteBytes(model,
             "400, 400, 400, 400, 400, 400,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
             "2800, 2800, 2800, 2800, 2800, 2800,\r\n");

  ChildProcess cli(PlayArgs(robot, model, {"--interval", "600000", "--loop", "forever"}));
  EXPECT_EQ(robot.NextFrame(), All(400));
  cli.Signal(GetParam().signal);
  EXPECT_EQ(cli.Wait(), GetParam().status);
  EXPECT_NE(cli.ErrorOutput().find("stopped at line 1 of 3, loop 1"), std::string::npos)
      << cli.ErrorOutput();
  std::string summary;
  EXPECT_TRUE(robot.Stop(summary).empty());
  EXPECT_EQ(summary, "summary: frames 1, bad bytes 0");
}

INSTANTIATE_TEST_SUITE_P(Cli, StopPlay,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, 130},
                                           StopCase{"Terminate", SIGTERM, 143}),
                         RowName());

struct VanishCase {
  const char* name;
  std::vector<std::string> options;
};

class PlayToAVanishingRobot : public ::testing::TestWithParam<VanishCase> {};

// Frames written after the line went away reach nobody: the play ends, counts only what the line
// took, and says the port failed.
TEST_P(PlayToAVanishingRobot, EndsWithThePortFailureAndCountsWhatTheLineTook) {
  SimulatedRobot robot;
  ASSERT_TRUE(robot.Listening());
  const std::string model = robot.Folder() / "model";
  WriteBytes(model,
             "400, 400, 400, 400, 400, 400,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600,\r\n");

  ChildProcess cli(PlayArgs(robot, model, GetParam().options));
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(robot.NextFrame().has_value());
  }
  robot.Kill();
  EXPECT_EQ(cli.Wait(), 3) << cli.ErrorOutput();
  std::smatch found;
  const std::string& errors = cli.ErrorOutput();
  ASSERT_TRUE(std::regex_search(
      errors, found,
      std::regex("port 'P' went away after line [12] of 2, loop [0-9]+: it took ([0-9]+) of "
                 "([0-9]+) frames sent, 0 unchanged not sent again\n$")))
      << errors;
  const long long taken = std::stoll(found[1]);
  EXPECT_GE(taken, 3);
  EXPECT_LT(taken, std::stoll(found[2]));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PlayToAVanishingRobot,
    ::testing::Values(VanishCase{"LoopForever", {"--interval", "10", "--loop", "forever"}},
                      VanishCase{"ManyLoops", {"--interval", "10", "--loop", "100000"}}),
    RowName());

}  // namespace
}  // namespace tarvik::cli
