// The player in-process: play on a pseudo-terminal this test holds.

#include <gtest/gtest.h>

#include <string>

#include "cli/commands.h"
#include "cli/player.h"
#include "link/port_unit.h"
#include "tests/cli/cli_test_support.h"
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
