// The player in-process: play on a pseudo-terminal this test holds.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/player.h"
#include "link/port_unit.h"
#include "motion/soft_start.h"
#include "store/side_settings.h"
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

  // Reading takes the bytes off the terminal: the first test calls this after each of two runs and
  // expects one run's frames both times.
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
  // Each report starts with a carriage return, so on a terminal it overwrites the one before it;
  // the single newline comes after the last report.
  EXPECT_EQ(shown.err, "\rline 1/2, loop 1\rline 2/2, loop 1\n");
  EXPECT_EQ(shown.out, "played 2 lines of " + (folder / "walk").string() +
                           ", 1 loop: 2 frames sent, 0 unchanged not sent again\n");
  // Six equal positions show the layout: 1600 six times is the pair XE six times, then '@', so a
  // frame is 13 characters.
  EXPECT_EQ(terminal.Received(), "FEToTaTTgGiK@XEXEXEXEXEXE@");

  const CliRun quiet = RunCliIn(folder.Path(), args, false);
  EXPECT_EQ(quiet.status, kExitOk);
  EXPECT_EQ(quiet.err, "");
  // The whole text is compared, so a byte left over from the first run, or a frame lost because
  // progress is off, would fail here.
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

// From the pose last sent, kept in config.txt, to the first pose at joint 2's top speed of 1000
// positions a second: 200 positions in 200 ms, in even in-between frames; then the first pose held
// for its own time and the second reached over its own, and the pose the play left the robot in
// kept for the next start.
TEST(PlayOnATerminal, SoftStartMovesFromThePoseLastSentAndKeepsTheOneItLeaves) {
  const TempFolder folder;
  WriteBytes(folder / "config.txt",
             "robot.joint2.speed=1000\nrobot.last_sent=1600, 1400, 1600, 1600, 1600, 1600\n");
  WriteBytes(
      folder / "walk",
      "1600, 1600, 1600, 1600, 1600, 1600, 100,\r\n1600, 1700, 1600, 1600, 1600, 1600, 100,\r\n");
  const Pose from{1600, 1400, 1600, 1600, 1600, 1600};
  const Pose first{1600, 1600, 1600, 1600, 1600, 1600};
  RobotBody body = DefaultRobotBody();
  body.joints[1].topSpeed = 1000;
  const MoveTiming ramp = SoftStartTiming(body, from, first, 9600);
  ASSERT_EQ(ramp.time, std::chrono::milliseconds(200));
  ASSERT_GT(ramp.frames, 2);

  const auto frames = static_cast<std::size_t>(ramp.frames) + 2;
  const TimedPlay play =
      PlayTimed(folder.Path(), folder / "walk", {"--soft-start", "--in-between", "off"}, frames);
  EXPECT_EQ(play.status, kExitOk) << play.err;
  ASSERT_EQ(play.frames.size(), frames);
  std::vector<std::string> expected = {std::string(FrameText(BuildFrame(from, 400)))};
  std::vector<long> due = {0};
  for (int k = 1; k <= ramp.frames; ++k) {
    expected.emplace_back(
        FrameText(BuildFrame(MovePose(from, first, k, ramp.frames, kSoftStartEasing), 400)));
    due.push_back(static_cast<long>(ramp.Due(k).count()));
  }
  expected.emplace_back(FrameText(BuildFrame(Pose{1600, 1700, 1600, 1600, 1600, 1600}, 400)));
  due.push_back(400);  // the first pose held 100 ms, then 100 ms into the second
  for (std::size_t i = 0; i < frames; ++i) {
    EXPECT_EQ(play.frames[i].frame, expected[i]) << "frame " << i;
  }
  const std::vector<long> late = Lateness(play.frames, due);
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_LE(late[i], 30) << "frame " << i;
  }
  EXPECT_EQ(LoadSideSettings(folder.Path()).Get("robot.last_sent"),
            "1600, 1700, 1600, 1600, 1600, 1600");
}

TEST(PlayOnATerminal, RefusesAPortAnotherProgramHolds) {
  const TempFolder folder;
  const HeldTerminal terminal(folder.Path());
  WriteBytes(folder / "walk", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  // It stays in scope until the test ends, so the port is still held while the play below tries to
  // open it.
  PortUnit other(folder.Path());
  ASSERT_TRUE(other.OpenPort("P", "9600"));

  const CliRun run =
      RunCliIn(folder.Path(), {"play", folder / "walk", "--port", "P", "--interval", "10"});
  EXPECT_EQ(run.status, kExitPortFailed);
  EXPECT_NE(run.err.find("cannot open port 'P': busy"), std::string::npos) << run.err;
  // The refusal has to come before any frame is written.
  EXPECT_EQ(terminal.Received(), "");
}

// A link left behind by a virtual robot that was killed, to a terminal number handed out again
// to someone's shell.
TEST(PlayOnATerminal, RefusesAnotherSessionsTerminalAndSaysWhy) {
  const TempFolder folder;
  const HeldTerminal terminal(folder.Path());
  WriteBytes(folder / "walk", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  // The link is resolved to the terminal it points to, so the session sits on the very terminal
  // the play reaches through P. The link must exist by now, which is why HeldTerminal is built
  // first.
  const test::SessionOnTerminal shell(std::filesystem::read_symlink(folder / "P"));
  ASSERT_TRUE(shell.Started());

  const CliRun run =
      RunCliIn(folder.Path(), {"play", folder / "walk", "--port", "P", "--interval", "10"});
  EXPECT_EQ(run.status, kExitPortFailed);
  // The exit status is the same as for a port held by another program; only this longer reason
  // tells the two apart.
  EXPECT_NE(run.err.find("cannot open port 'P': busy: it is the terminal of another session"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(terminal.Received(), "");
}

}  // namespace
}  // namespace tarvik::cli
