/*
 * Runs a PortUnit against a pseudo-terminal and judges it by the bytes that come out at the far
 * end and by the settings left on the terminal. The PtyPort fixture keeps its own descriptor on
 * the slave, so a test can prepare and inspect the line independently of the unit. A typical test
 * opens the port, writes frames and then calls Drain, which also stands in for the event loop by
 * flushing what the unit kept back. Numbered frames tell loss, repetition and splicing apart when
 * the reader stalls; lettered poses serve where content matters more than order.
 */
#include "link/port_unit.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "tests/link/line_speed_probe.h"
#include "tests/link/numbered_frames.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pty_pair.h"
#include "tests/support/row_name.h"
#include "tests/support/session_on_terminal.h"
#include "tests/support/temp_folder.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

namespace fs = std::filesystem;
using test::FrameNumber;
using test::NumberedFrame;
using test::ReadLineSpeeds;

// The poses the tests send: 'A' all at 1600, 'B' the default pose, 'Z' all at the base.
TPositionFrame FrameFor(char pose) {
  // Each position becomes two base-52 digits counted from the base of 400, so 'Z' gives digits of
  // zero throughout and 1600 gives 1200 = 23 * 52 + 4.
  switch (pose) {
    case 'A':
      return BuildFrame(1600, 1600, 1600, 1600, 1600, 1600, 400);
    case 'B':
      return BuildFrame(664, 1428, 1414, 1407, 2070, 2178, 400);
    default:
      return BuildFrame(400, 400, 400, 400, 400, 400, 400);
  }
}

std::string Text(const TPositionFrame& frame) { return std::string(FrameText(frame)); }

// The robot's end of the line is the pseudo-terminal's master; the unit opens the slave.
class PtyPort : public ::testing::Test {
 protected:
  void TearDown() override { port_.reset(); }

  PortUnit& unit() { return *port_; }

  void CloseMaster() { pty_.CloseController(); }

  // Everything that reaches the master until the line has been quiet for a while, flushing the
  // unit's backlog meanwhile as the event loop would.
  std::string Drain() {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (unit().WantsWrite()) {
        unit().Flush();
      }
      pollfd master{pty_.Controller(), POLLIN, 0};
      // While frames wait, a short poll brings the next Flush soon, since reading makes room on
      // the line. With nothing kept back, 50 ms without a byte counts as the end; a quiet spell
      // with frames still waiting does not.
      if (poll(&master, 1, unit().WantsWrite() ? 5 : 50) <= 0) {
        if (!unit().WantsWrite()) {
          break;
        }
        continue;
      }
      std::array<char, 4096> chunk{};
      const ssize_t got = read(pty_.Controller(), chunk.data(), chunk.size());
      if (got > 0) {
        received.append(chunk.data(), static_cast<std::size_t>(got));
      }
    }
    return received;
  }

  // Settings belong to the terminal and not to a descriptor, so what the unit sets through its own
  // descriptor is visible through slave_.
  [[nodiscard]] termios SlaveSettings() const {
    termios line{};
    EXPECT_EQ(tcgetattr(slave_, &line), 0);
    return line;
  }
  [[nodiscard]] bool SlaveExclusive() const {
    int exclusive = -1;
    EXPECT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    return exclusive != 0;
  }
  void SetSlaveSpeed(speed_t code) const {
    termios line = SlaveSettings();
    cfsetispeed(&line, code);
    cfsetospeed(&line, code);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &line), 0);
  }
  // Fills the line until the unit has to keep frames back.
  void FillUntilBacklog() {
    // Nothing reads the master here, so the line fills. The limit turns a unit that keeps nothing
    // back into a failed test instead of an endless loop, and it lies below kNumberLimit
    // (7311616), so no number comes twice.
    for (int n = 0; n < 1000000 && !unit().WantsWrite(); ++n) {
      unit().WriteFrame(NumberedFrame(n % test::kNumberLimit));
    }
    ASSERT_TRUE(unit().WantsWrite());
  }

  // Members are initialised in this order: pty_ must come before the two values taken from it,
  // temp_ before folder_, and folder_ before port_, which is built with it.
  test::PtyPair pty_;
  const test::TempFolder temp_;
  const int slave_ = pty_.Terminal();
  const std::string slavePath_ = pty_.DevicePath();
  const fs::path folder_ = temp_.Path();
  std::optional<PortUnit> port_{std::in_place, folder_};
};

TEST_F(PtyPort, WritesTheThirteenBytesOfTheFrame) {
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  EXPECT_EQ(unit().LastOpenFailure(), OpenFailure::kNone);
  unit().WriteFrame(FrameFor('B'));
  EXPECT_FALSE(unit().WantsWrite());
  // Two letters a joint: 664 - 400 = 264 = 5 * 52 + 4 gives "FE", 1428 - 400 = 1028 = 19 * 52 + 40
  // gives "To", and the '@' closes the frame.
  EXPECT_EQ(Drain(), "FEToTaTTgGiK@");
}

// Steps: a letter is a sender's turn with that pose, 'R' is Disconnect followed by Connect.
struct SendCase {
  const char* name;
  const char* steps;
  // At least one letter: the last check cuts the final frame out of the expected bytes and would
  // start before their beginning if there were none.
  const char* written;
};

class SendRule : public PtyPort, public ::testing::WithParamInterface<SendCase> {
 protected:
  void Connect() { unit().PortConnected = unit().OpenPort(slavePath_, "9600"); }
};

TEST_P(SendRule, WritesAFrameOnlyWhenItDiffersFromTheLastOneWritten) {
  Connect();
  ASSERT_TRUE(unit().PortConnected);
  for (const char* step = GetParam().steps; *step != '\0'; ++step) {
    if (*step == 'R') {
      // The unit object lives on across the reconnect, and with it LastSentFrame. In "ARAB" the
      // second A therefore still equals the last frame and is skipped, which leaves "AB" on the
      // line.
      unit().PortConnected = false;
      unit().ClosePort();
      Connect();
      ASSERT_TRUE(unit().PortConnected);
      continue;
    }
    const TPositionFrame frame = FrameFor(*step);
    if (unit().PortConnected && unit().FrameDiffers(frame)) {
      unit().SendFrame(frame);
    }
  }
  std::string expected;
  for (const char* pose = GetParam().written; *pose != '\0'; ++pose) {
    expected += Text(FrameFor(*pose));
  }
  EXPECT_EQ(Drain(), expected);
  // LastSentFrame holds the letters without the terminator: for "AB" the expected bytes are 26
  // long, and 12 are taken from position 13.
  EXPECT_EQ(std::string(unit().LastSentFrame.begin(), unit().LastSentFrame.end()),
            expected.substr(expected.size() - kFrameSize, kFrameSize - 1));
}

INSTANTIATE_TEST_SUITE_P(Port, SendRule,
                         ::testing::Values(SendCase{"FirstFrameOfTheRun", "Z", "Z"},
                                           SendCase{"SamePoseTwice", "AA", "A"},
                                           SendCase{"ChangeAndBack", "ABA", "ABA"},
                                           SendCase{"ReconnectWithUnchangedPose", "ARA", "A"},
                                           SendCase{"ReconnectThenMove", "ARAB", "AB"}),
                         test::RowName());

struct RefusedName {
  const char* name;
  const char* portName;
  OpenFailure failure;
};

class RefusedPort : public PtyPort, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedPort, StaysClosed) {
  EXPECT_FALSE(unit().OpenPort(GetParam().portName, "9600"));
  EXPECT_EQ(unit().LastOpenFailure(), GetParam().failure);
  EXPECT_FALSE(unit().IsOpen());
  EXPECT_EQ(unit().PollHandle(), -1);
  // A frame for a closed port is dropped, not queued; a queue here would leave WantsWrite true
  // with no handle to watch.
  unit().WriteFrame(FrameFor('A'));
  EXPECT_FALSE(unit().WantsWrite());
}

INSTANTIATE_TEST_SUITE_P(
    Port, RefusedPort,
    ::testing::Values(
        RefusedName{"MissingDevicePath", "/dev/tarvik-no-such-port", OpenFailure::kNoSuchDevice},
        RefusedName{"MissingBareName", "TarvikNoSuchPort", OpenFailure::kNoSuchDevice},
        RefusedName{"EmptyName", "", OpenFailure::kNoSuchDevice},
        // Found as /dev/null: a device, but no terminal.
        RefusedName{"DeviceThatIsNoTerminal", "null", OpenFailure::kNotATerminal},
        RefusedName{"Directory", "/tmp", OpenFailure::kNotATerminal}),
    test::RowName());

// Both front ends show this text; a success must not leave the previous failure's text behind.
TEST_F(PtyPort, SaysWhichNameFailedAndWhereItWasLookedFor) {
  EXPECT_FALSE(unit().OpenPort("TarvikNoSuchPort", "9600"));
  EXPECT_EQ(unit().OpenFailureText(),
            "cannot open port 'TarvikNoSuchPort': no such device (looked for " +
                (folder_ / "TarvikNoSuchPort").string() + ", then /dev/TarvikNoSuchPort)");
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  EXPECT_EQ(unit().OpenFailureText(), "");
}

TEST_F(PtyPort, LeavesAPlainFileCarryingThePortsNameUntouched) {
  const fs::path file = folder_ / "COM3";
  std::ofstream(file) << "keep me\n";
  EXPECT_FALSE(unit().OpenPort("COM3", "9600"));
  EXPECT_EQ(unit().LastOpenFailure(), OpenFailure::kNotATerminal);
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(test::ReadBytes(file), "keep me\n");
}

TEST_F(PtyPort, FollowsALinkInTheProgramFolder) {
  fs::create_symlink(slavePath_, folder_ / "COM3");
  ASSERT_TRUE(unit().OpenPort("COM3", "9600"));
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), Text(FrameFor('A')));
}

TEST_F(PtyPort, ASecondOpenOfTheDeviceIsBusy) {
  fs::create_symlink(slavePath_, folder_ / "COM3");
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  // A second unit in the same process stands for another program. Being busy is a property of the
  // device, so the link, a different name, is refused too, and the refused attempts must not
  // disturb the first unit's line.
  PortUnit other(folder_);
  EXPECT_FALSE(other.OpenPort(slavePath_, "9600"));
  EXPECT_EQ(other.LastOpenFailure(), OpenFailure::kBusy);
  EXPECT_FALSE(other.OpenPort("COM3", "9600")) << "another name for the same device";
  EXPECT_EQ(other.LastOpenFailure(), OpenFailure::kBusy);
  EXPECT_FALSE(other.IsOpen());
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), Text(FrameFor('A')));
}

// A link left by a virtual robot that was killed names a terminal number the system hands out
// again, perhaps to a shell of someone's: frames must never land in a stranger's terminal.
struct SessionCase {
  const char* name;
  bool throughLink;
};

void PrintTo(const SessionCase& row, std::ostream* out) { *out << row.name; }

class AnotherSessionsTerminal : public PtyPort,
                                public ::testing::WithParamInterface<SessionCase> {};

TEST_P(AnotherSessionsTerminal, IsRefusedAsBusyUntilTheSessionEnds) {
  fs::create_symlink(slavePath_, folder_ / "COM3");
  const std::string name = GetParam().throughLink ? "COM3" : slavePath_;
  test::SessionOnTerminal session(slavePath_);
  ASSERT_TRUE(session.Started());

  EXPECT_FALSE(unit().OpenPort(name, "9600"));
  EXPECT_EQ(unit().LastOpenFailure(), OpenFailure::kOtherSessionsTerminal);
  // The refusal must leave no exclusive mark behind, or the session's own programs could be turned
  // away when they open their terminal.
  EXPECT_FALSE(SlaveExclusive());
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), "");

  session.End();
  ASSERT_TRUE(unit().OpenPort(name, "9600"));
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), Text(FrameFor('A')));
}

INSTANTIATE_TEST_SUITE_P(Port, AnotherSessionsTerminal,
                         ::testing::Values(SessionCase{"ByItsPath", false},
                                           SessionCase{"ThroughALinkInTheFolder", true}),
                         test::RowName());

// A session whose controlling terminal has the number of the terminal at `path` but lies in a
// devpts instance of its own, mounted in a mount namespace of its own: a shell in a container.
// Not started where the process may not make one.
class SessionOnAnotherInstance {
 public:
  // Forks a child that builds the terminal and holds it, and returns once the outcome is known.
  // The child reports through `ready`: one byte means the session stands, end of file means it
  // gave up. It then waits on hold_ until the destructor closes the other end.
  explicit SessionOnAnotherInstance(const std::string& path) {
    const std::string number = path.substr(path.rfind('/') + 1);
    const std::string mountPoint = folder_.Path().string();
    std::array<int, 2> ready{};
    if (pipe(ready.data()) != 0 || pipe(hold_.data()) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // It holds nothing of the test's own: the terminal under test is not open in it.
      for (int fd = 3; fd < 1024; ++fd) {
        // The child's copy of hold_[1] must go as well: while it is open, the child's read would
        // not see end of file when the parent closes its own.
        if (fd != ready[1] && fd != hold_[0]) {
          close(fd);
        }
      }
      // Pseudo-terminals of the new instance are taken until one has the number wanted.
      int terminal = -1;
      // Order matters: the namespace comes first, then its mounts are made private so that the new
      // mount does not spread to the rest of the system, then devpts is mounted with a numbering
      // of its own.
      if (unshare(CLONE_NEWNS) == 0 &&
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          mount("devpts", mountPoint.c_str(), "devpts", 0, "newinstance,ptmxmode=0666") == 0) {
        const std::string ptmx = mountPoint + "/ptmx";
        // Controllers stay open: a freed number would be handed out again and the count would not
        // rise. For "7" the eighth one fits, after 0 to 6.
        for (int tries = 0; tries < 4096 && terminal < 0; ++tries) {
          const int controller = open(ptmx.c_str(), O_RDWR | O_NOCTTY);
          int index = -1;
          int unlock = 0;
          if (controller < 0 || ioctl(controller, TIOCGPTN, &index) != 0 ||
              ioctl(controller, TIOCSPTLCK, &unlock) != 0) {
            break;
          }
          // Only a session leader can take a controlling terminal, so setsid comes before
          // TIOCSCTTY.
          if (std::to_string(index) == number && setsid() >= 0) {
            terminal = open((mountPoint + '/').append(number).c_str(), O_RDWR);
          }
        }
      }
      if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) {
        // Leaves with _exit so that the test program's exit handlers and buffered output do not
        // run a second time in the child.
        _exit(1);
      }
      (void)!write(ready[1], "+", 1);
      // Blocks until the parent lets go, which keeps the session and its terminal alive for the
      // length of the test.
      char byte = 0;
      (void)!read(hold_[0], &byte, 1);
      _exit(0);
    }
    // Without this the parent would hold a write end itself, and the read below would hang if the
    // child gave up.
    close(ready[1]);
    close(hold_[0]);
    char byte = 0;
    started_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~SessionOnAnotherInstance() {
    // Must come before the wait: the child ends when this descriptor closes.
    close(hold_[1]);
    if (pid_ > 0) {
      waitpid(pid_, nullptr, 0);
    }
  }
  SessionOnAnotherInstance(const SessionOnAnotherInstance&) = delete;
  SessionOnAnotherInstance& operator=(const SessionOnAnotherInstance&) = delete;
  SessionOnAnotherInstance(SessionOnAnotherInstance&&) = delete;
  SessionOnAnotherInstance& operator=(SessionOnAnotherInstance&&) = delete;

  [[nodiscard]] bool Started() const { return started_; }

 private:
  test::TempFolder folder_;
  std::array<int, 2> hold_{-1, -1};
  pid_t pid_ = -1;
  bool started_ = false;
};

// The number alone does not make a terminal another session's: the same number in another devpts
// instance is another terminal.
TEST_F(PtyPort, ATerminalOfTheSameNumberInAnotherInstanceIsNotBusy) {
  const SessionOnAnotherInstance session(slavePath_);
  if (!session.Started()) {
    GTEST_SKIP() << "this process may not mount a devpts instance of its own";
  }
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600")) << static_cast<int>(unit().LastOpenFailure());
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), Text(FrameFor('A')));
}

TEST_F(PtyPort, CloseReleasesTheDeviceAndASecondCloseDoesNothing) {
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  // slave_ stays open throughout, so the terminal outlives the unit's close and would keep the
  // mark unless the unit lifts it.
  EXPECT_TRUE(SlaveExclusive());
  unit().ClosePort();
  EXPECT_FALSE(SlaveExclusive());
  EXPECT_FALSE(unit().IsOpen());
  EXPECT_EQ(unit().PollHandle(), -1);
  unit().ClosePort();
  EXPECT_FALSE(unit().IsOpen());
  unit().WriteFrame(FrameFor('A'));
  EXPECT_EQ(Drain(), "");
  PortUnit other(folder_);
  EXPECT_TRUE(other.OpenPort(slavePath_, "9600"));
}

struct BadSpeed {
  const char* name;
  const char* text;
};

class BadSpeedText : public PtyPort, public ::testing::WithParamInterface<BadSpeed> {};

TEST_P(BadSpeedText, RaisesTheConversionErrorWithThePortClosedAndTheLineUntouched) {
  // Deliberately not a state the unit would leave behind.
  termios line = SlaveSettings();
  // A second stop bit and 1200 baud differ from what a successful open at 9600 leaves, so any
  // change made before the text was rejected would show.
  line.c_cflag |= CSTOPB;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &line), 0);
  SetSlaveSpeed(B1200);
  const termios before = SlaveSettings();
  const std::string text = GetParam().text;
  try {
    (void)unit().OpenPort(slavePath_, text);
    ADD_FAILURE() << "no error for '" << text << "'";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
  }
  EXPECT_FALSE(unit().IsOpen());
  EXPECT_FALSE(unit().PortConnected);
  EXPECT_FALSE(SlaveExclusive());
  const termios after = SlaveSettings();
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(ReadLineSpeeds(slave_).output, 1200U);
  PortUnit other(folder_);
  EXPECT_TRUE(other.OpenPort(slavePath_, "9600")) << "the failed open kept its lock";
}

INSTANTIATE_TEST_SUITE_P(Port, BadSpeedText,
                         ::testing::Values(BadSpeed{"Empty", ""}, BadSpeed{"Letters", "96OO"},
                                           BadSpeed{"TrailingSpace", "9600 "},
                                           BadSpeed{"Fraction", "9600.0"}),
                         test::RowName());

struct SpeedCase {
  const char* name;
  const char* text;
  unsigned speed;
};

constexpr unsigned kSpeedBefore = 1200;

class LineSpeed : public PtyPort, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LineSpeed, IsSetExactlyOrLeftAlone) {
  SetSlaveSpeed(B1200);
  // Zero and negative numbers are valid integers, so the open succeeds and just leaves the rate as
  // it was.
  ASSERT_TRUE(unit().OpenPort(slavePath_, GetParam().text));
  const test::LineSpeeds speeds = ReadLineSpeeds(slave_);
  EXPECT_EQ(speeds.output, GetParam().speed);
  EXPECT_EQ(speeds.input, GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Port, LineSpeed,
                         ::testing::Values(SpeedCase{"Standard9600", "9600", 9600},
                                           SpeedCase{"Standard921600", "921600", 921600},
                                           SpeedCase{"NonStandard250000", "250000", 250000},
                                           SpeedCase{"NonStandard31250", "31250", 31250},
                                           SpeedCase{"ZeroKeepsTheSpeed", "0", kSpeedBefore},
                                           SpeedCase{"NegativeKeepsTheSpeed", "-9600",
                                                     kSpeedBefore}),
                         test::RowName());

TEST_F(PtyPort, ChangesNoLineSettingButDataBitsParityAndStopBits) {
  termios line = SlaveSettings();
  // CSTOPB is there to be cleared by the open; the other flags and the two c_cc values are there
  // to survive it.
  line.c_cflag |= CSTOPB | CRTSCTS | CLOCAL;
  line.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  line.c_iflag |= IXON | IXOFF;
  line.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  line.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  line.c_cc[VMIN] = 5;
  line.c_cc[VTIME] = 3;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &line), 0);
  const termios before = SlaveSettings();
  // tcsetattr succeeds even if just some of the changes were taken, so the values are read back;
  // without the extra stop bit the check on formatBits would prove nothing about it.
  ASSERT_NE(before.c_cflag & CSTOPB, 0U) << "the terminal did not take the test's settings";

  ASSERT_TRUE(unit().OpenPort(slavePath_, "250000"));
  const termios after = SlaveSettings();
  // The speed is asked to change too, so its bits are left out of the comparison; the format bits
  // must end as eight data bits, no parity and one stop bit.
  const tcflag_t speedBits = CBAUD | CIBAUD;
  const tcflag_t formatBits = CSIZE | PARENB | CSTOPB;
  EXPECT_EQ(after.c_cflag & ~(speedBits | formatBits), before.c_cflag & ~(speedBits | formatBits));
  EXPECT_EQ(after.c_cflag & formatBits, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

TEST_F(PtyPort, AReaderThatStallsCostsOnlyTheOldestFrames) {
  // Without output processing the terminal takes part of a write when it is nearly full.
  termios line = SlaveSettings();
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &line), 0);
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  // Nothing reads the master during the loop below, so a blocking descriptor would hang the test
  // once the terminal was full.
  ASSERT_NE(fcntl(unit().PollHandle(), F_GETFL) & O_NONBLOCK, 0);
  constexpr int kFrames = 20000;  // several times what the terminal itself buffers
  std::size_t mostKeptBack = 0;
  bool partlySent = false;
  for (int n = 0; n < kFrames; ++n) {
    unit().WriteFrame(NumberedFrame(n));
    ASSERT_LE(unit().BacklogBytes(), PortUnit::kBacklogFrames * kFrameSize);
    mostKeptBack = std::max(mostKeptBack, unit().BacklogBytes());
    // Frames are queued whole, so a remainder means the oldest has begun: with 5 bytes gone, 8 of
    // its 13 are left over.
    partlySent = partlySent || unit().BacklogBytes() % kFrameSize != 0;
  }
  ASSERT_GT(mostKeptBack, (PortUnit::kBacklogFrames - 1) * kFrameSize) << "the line never filled";
  ASSERT_TRUE(partlySent) << "the terminal never took part of a frame; the test proves less";
  ASSERT_TRUE(unit().WantsWrite());

  const std::string received = Drain();
  EXPECT_FALSE(unit().WantsWrite());
  ASSERT_EQ(received.size() % kFrameSize, 0U);
  std::vector<int> numbers;
  for (std::size_t at = 0; at < received.size(); at += kFrameSize) {
    numbers.push_back(FrameNumber(std::string_view(received).substr(at, kFrameSize)));
    ASSERT_GE(numbers.back(), 0) << "frame at byte " << at << " is not whole";
  }
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), kFrames - 1);
  // Looks for a neighbour that is not larger than the one before: 4, 5, 9 passes with its gap,
  // while 4, 4 or 5, 4 fails.
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()),
            numbers.end())
      << "frames out of order or repeated";
}

// A paced sender on a stalled line: its frames do not queue behind each other, and once the
// reader is back the newest arrives last, right after what had already begun.
TEST_F(PtyPort, TheLatestFrameReplacesThoseStillWaiting) {
  termios line = SlaveSettings();
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &line), 0);
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  FillUntilBacklog();
  constexpr int kLatest = 40;
  for (int n = 0; n <= kLatest; ++n) {
    // Counts up from 7311575 to 7311615, far above the numbers below 1000000 that filled the line,
    // so the two kinds can be told apart on arrival.
    unit().SendLatestFrame(NumberedFrame(test::kNumberLimit - 1 - kLatest + n));
    // At most 26 bytes: the rest of a frame already begun and the newest one.
    ASSERT_LE(unit().BacklogBytes(), 2 * static_cast<std::size_t>(kFrameSize));
  }
  // The frame counts as sent when it is accepted, though it may still be waiting. LastSentFrame
  // has no terminator, so just the letters are compared.
  EXPECT_TRUE(std::equal(unit().LastSentFrame.begin(), unit().LastSentFrame.end(),
                         NumberedFrame(test::kNumberLimit - 1).begin()));
  const std::string received = Drain();
  ASSERT_GE(received.size(), static_cast<std::size_t>(kFrameSize));
  ASSERT_EQ(received.size() % kFrameSize, 0U);
  EXPECT_EQ(FrameNumber(std::string_view(received).substr(received.size() - kFrameSize)),
            test::kNumberLimit - 1);
  // Of the paced frames only the newest went out.
  int paced = 0;
  for (std::size_t at = 0; at < received.size(); at += kFrameSize) {
    paced += FrameNumber(std::string_view(received).substr(at, kFrameSize)) >=
                     test::kNumberLimit - 1 - kLatest
                 ? 1
                 : 0;
  }
  EXPECT_EQ(paced, 1);
}

struct Hangup {
  const char* name;
  bool framesWaiting;
};

class HungUpLine : public PtyPort, public ::testing::WithParamInterface<Hangup> {};

TEST_P(HungUpLine, StopsWritingWithoutAnError) {
  ASSERT_TRUE(unit().OpenPort(slavePath_, "9600"));
  if (GetParam().framesWaiting) {
    FillUntilBacklog();
  }
  CloseMaster();
  unit().Flush();
  for (int n = 0; n < 3; ++n) {
    unit().WriteFrame(FrameFor('A'));
  }
  EXPECT_FALSE(unit().WantsWrite()) << "an event loop would spin on the hung-up descriptor";
  EXPECT_EQ(unit().BacklogBytes(), 0U);
  // A hang-up empties the backlog but does not close the port; that remains the caller's step.
  EXPECT_TRUE(unit().IsOpen());
  unit().ClosePort();
  EXPECT_FALSE(unit().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Port, HungUpLine,
                         ::testing::Values(Hangup{"WhileFramesWait", true},
                                           Hangup{"WhileIdle", false}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
