// The player in-process: play on a pseudo-terminal this test holds.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/player.h"
#include "link/port_unit.h"
#include "tests/cli/cli_test_support.h"
#include "tests/cli/timed_play.h"
#include "tests/support/robot_end.h"
#include "tests/support/session_on_terminal.h"

namespace tarvik::cli {
namespace {

// The robot's end of a pseudo-terminal, published as `folder`/P like a user's link.
class HeldTerminal {
 public:
  explicit HeldTerminal(const std::filesystem::path& folder) : robot_(folder, "P") {
    robot_.ReleaseTerminal();
  }

  [[nodiscard]] std::string Received() const { return robot_.ReadAvailable(); }

 private:
  test::RobotEnd robot_;
};

TEST(PlayOnATerminal, ShowsProgressOnlyWhenAskedAndLeavesEveryFrameOnTheLine) {
  const TempFolder folder;
  const HeldTerminal terminal(folder.Path());
  WriteBytes(folder / "walk",
             "664, 1428, 1414, 1407, 2070, 2178,\r\n1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  const std::vector<std::string> args = {"play", folder / "walk", "--port",
                                         "P",    "--interval",    "10"};

  const CliRun shown = RunCliIn(folder.Path(), args, true);
  EXPECT_EQ(shown.status, kExitOk) << shown.err;
  EXPECT_EQ(shown.err, "\rline 1/2, loop 1\rline 2/2, loop 1\n");
  EXPECT_EQ(shown.out, "played 2 lines of " + (folder / "walk").string() +
                           ", 1 loop: 2 frames sent, 0 unchanged not sent again\n");
  EXPECT_EQ(terminal.Received(), "FEToTaTTgGiK@XEXEXEXEXEXE@");

  const CliRun quiet = RunCliIn(folder.Path(), args, false);
  EXPECT_EQ(quiet.status, kExitOk);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(terminal.Received(), "FEToTaTTgGiK@XEXEXEXEXEXE@");
}

// 800 + 600 + 400 ms lasts 1.8 s from the first frame, as check and plot say; in a loop the first
// pose is reached from the last over its own time.
TEST(PlayOnATerminal, HoldsTheFirstPoseForItsTimeAndReachesItAgainFromTheLast) {
  const TempFolder folder;
  WriteBytes(folder / "walk",
             "400, 400, 400, 400, 400, 400, 800,\r\n1600, 1600, 1600, 1600, 1600, 1600, 600,\r\n"
             "664, 1428, 1414, 1407, 2070, 2178, 400,\r\n");
  const TimedPlay play =
      PlayTimed(folder.Path(), folder / "walk", {"--in-between", "off", "--loop", "2"}, 6);
  EXPECT_EQ(play.status, kExitOk) << play.err;
  ASSERT_EQ(play.frames.size(), 6U);
  const std::vector<long> late = Lateness(play.frames, {0, 1400, 1800, 2600, 3200, 3600});
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_LE(late[i], 30) << "frame " << i;
  }
  EXPECT_EQ(play.frames[3].frame, "AAAAAAAAAAAA@");
}

TEST(PlayOnATerminal, RefusesAPortAnotherProgramHolds) {
  const TempFolder folder;
  const HeldTerminal terminal(folder.Path());
  WriteBytes(folder / "walk", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  PortUnit other(folder.Path());
  ASSERT_TRUE(other.OpenPort("P", "9600"));

  const CliRun run =
      RunCliIn(folder.Path(), {"play", folder / "walk", "--port", "P", "--interval", "10"});
  EXPECT_EQ(run.status, kExitPortFailed);
  EXPECT_NE(run.err.find("cannot open port 'P': busy"), std::string::npos) << run.err;
  EXPECT_EQ(terminal.Received(), "");
}

// A link left behind by a virtual robot that was killed, to a terminal number handed out again
// to someone's shell.
TEST(PlayOnATerminal, RefusesAnotherSessionsTerminalAndSaysWhy) {
  const TempFolder folder;
  const HeldTerminal terminal(folder.Path());
  WriteBytes(folder / "walk", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  const test::SessionOnTerminal shell(std::filesystem::read_symlink(folder / "P"));
  ASSERT_TRUE(shell.Started());

  const CliRun run =
      RunCliIn(folder.Path(), {"play", folder / "walk", "--port", "P", "--interval", "10"});
  EXPECT_EQ(run.status, kExitPortFailed);
  EXPECT_NE(run.err.find("cannot open port 'P': busy: it is the terminal of another session"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(terminal.Received(), "");
}

}  // namespace
}  // namespace tarvik::cli
