#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "link/port_unit.h"
#include "tests/link/numbered_frames.h"
#include "tests/support/row_name.h"
#include "tests/win32/robot_line.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::FrameNumber;
using test::NumberedFrame;
using test::RobotLine;

// The numbers of the whole frames in `bytes`, -1 for anything else.
std::vector<int> Numbers(const std::string& bytes) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at < bytes.size(); at += kFrameSize) {
    numbers.push_back(FrameNumber(std::string_view(bytes).substr(at, kFrameSize)));
  }
  return numbers;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n < to; ++n) {
    numbers.push_back(n);
  }
  return numbers;
}

class ComLine : public ::testing::Test {
 protected:
  void SetUp() override {
    line_ = RobotLine::FromEnvironment();
    if (!line_) {
      GTEST_SKIP() << test::kNoLine;
    }
    line_->Forget();
  }

  // The tests of one run share the line; the next one gets it working and empty.
  void TearDown() override {
    port_.ClosePort();
    if (line_) {
      EXPECT_TRUE(line_->Restore());
    }
  }

  // Sends `count` numbered frames from `first` on and lets the port work until they are out.
  bool SendAndDrain(PortUnit& port, int first, int count) {
    for (int n = first; n < first + count; ++n) {
      port.WriteFrame(NumberedFrame(n));
    }
    return RobotLine::Until([&] { return !port.WantsWrite(); }, [&] { port.Flush(); });
  }

  bool ReceivedBytes(std::size_t count) {
    return RobotLine::Until([&] { return line_->Received().size() >= count; });
  }

  std::optional<RobotLine> line_;
  PortUnit port_{std::filesystem::path()};
};

TEST_F(ComLine, FramesArriveWholeAndInOrder) {
  ASSERT_TRUE(port_.OpenPort(line_->Com(), "115200"));
  EXPECT_EQ(port_.LastOpenFailure(), OpenFailure::kNone);
  EXPECT_EQ(port_.PollHandle(), -1) << "Windows has no descriptor; the owner waits on an event";
  ASSERT_TRUE(SendAndDrain(port_, 0, 200));
  ASSERT_TRUE(ReceivedBytes(200 * kFrameSize));
  EXPECT_EQ(Numbers(line_->Received()), Range(0, 200));
  EXPECT_EQ(port_.BacklogBytes(), 0U);
}

// While the line takes nothing, one write stays pending and the frames behind it wait in the
// backlog; past its size the oldest waiting ones give way, never the one already started.
struct StalledCase {
  const char* name;
  int written;
  std::vector<int> arriving;
};

class StalledLine : public ComLine, public ::testing::WithParamInterface<StalledCase> {};

TEST_P(StalledLine, PendingWritesGoOutInOrderOnceTheLineDrains) {
  const StalledCase& row = GetParam();
  ASSERT_TRUE(port_.OpenPort(line_->Com(), "9600"));
  ASSERT_TRUE(line_->Hold());
  for (int n = 0; n < row.written; ++n) {
    port_.WriteFrame(NumberedFrame(n));
  }
  for (int turn = 0; turn < 20; ++turn) {
    port_.Flush();
    Sleep(5);
  }
  EXPECT_TRUE(port_.WantsWrite()) << "the writes did not have to wait";
  EXPECT_EQ(port_.BacklogBytes(), row.arriving.size() * kFrameSize);

  // The window's loop waits on the write's event, which the released line sets.
  ASSERT_TRUE(line_->Release());
  for (int writes = 0; port_.WantsWrite() && writes < 1000; ++writes) {
    ASSERT_NE(port_.WriteEvent(), nullptr);
    ASSERT_EQ(WaitForSingleObject(port_.WriteEvent(), 5000), WAIT_OBJECT_0);
    port_.Flush();
  }
  EXPECT_FALSE(port_.WantsWrite());
  EXPECT_EQ(port_.WriteEvent(), nullptr);
  ASSERT_TRUE(ReceivedBytes(row.arriving.size() * kFrameSize));
  Sleep(50);
  EXPECT_EQ(Numbers(line_->Received()), row.arriving);
}

INSTANTIATE_TEST_SUITE_P(
    Backlog, StalledLine,
    ::testing::Values(StalledCase{"Few", 5, Range(0, 5)},
                      StalledCase{"UpToTheBacklog", 1 + PortUnit::kBacklogFrames,
                                  Range(0, 1 + PortUnit::kBacklogFrames)},
                      StalledCase{"Overflowing", 100,
                                  [] {
                                    std::vector<int> kept{0};
                                    const std::vector<int> newest =
                                        Range(100 - PortUnit::kBacklogFrames, 100);
                                    kept.insert(kept.end(), newest.begin(), newest.end());
                                    return kept;
                                  }()}),
    test::RowName());

TEST_F(ComLine, ClosingGivesUpPendingWritesAndFreesThePort) {
  ASSERT_TRUE(port_.OpenPort(line_->Com(), "9600"));
  ASSERT_TRUE(line_->Hold());
  for (int n = 0; n < 10; ++n) {
    port_.WriteFrame(NumberedFrame(n));
  }
  port_.ClosePort();
  EXPECT_FALSE(port_.WantsWrite());
  ASSERT_TRUE(line_->Release());

  ASSERT_TRUE(port_.OpenPort(line_->Com(), "9600"));
  ASSERT_TRUE(SendAndDrain(port_, 500, 1));
  ASSERT_TRUE(ReceivedBytes(kFrameSize));
  Sleep(50);
  EXPECT_EQ(Numbers(line_->Received()), std::vector<int>{500});
}

// Pulled while idle, the next write fails at once; pulled with a write pending, that write fails.
class VanishedDevice : public ComLine, public ::testing::WithParamInterface<bool> {};

TEST_P(VanishedDevice, StopsTheWriting) {
  const bool pending = GetParam();
  ASSERT_TRUE(port_.OpenPort(line_->Com(), "9600"));
  if (pending) {
    ASSERT_TRUE(line_->Hold());
    port_.WriteFrame(NumberedFrame(0));
    ASSERT_TRUE(port_.WantsWrite());
  }
  ASSERT_TRUE(line_->HangUp());
  for (int n = 1; n < 5; ++n) {
    port_.WriteFrame(NumberedFrame(n));
  }
  EXPECT_TRUE(RobotLine::Until([&] { return !port_.WantsWrite(); }, [&] { port_.Flush(); }))
      << "an event loop would go on flushing a port that is gone";
  EXPECT_EQ(port_.BacklogBytes(), 0U);
  port_.WriteFrame(NumberedFrame(5));
  EXPECT_FALSE(port_.WantsWrite());
}

INSTANTIATE_TEST_SUITE_P(Pulled, VanishedDevice, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "WithAWritePending" : "WhileIdle";
                         });

// The line as the port shows it to any program.
DCB LineOf(const std::string& com) {
  DCB line{};
  line.DCBlength = sizeof(line);
  HANDLE port = CreateFileA(com.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
  if (port != INVALID_HANDLE_VALUE) {
    EXPECT_NE(GetCommState(port, &line), 0);
    CloseHandle(port);
  }
  return line;
}

void SetLineOf(const std::string& com, const DCB& wanted) {
  HANDLE port = CreateFileA(com.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
  DCB line = wanted;
  EXPECT_NE(SetCommState(port, &line), 0);
  CloseHandle(port);
}

struct SpeedCase {
  const char* name;
  const char* speedText;
  DWORD baudRate;
};

class LineSettings : public ComLine, public ::testing::WithParamInterface<SpeedCase> {};

// Starts from 7 data bits, even parity, two stop bits at 1200 with XON/XOFF output control: the
// framing becomes 8N1, the speed what was asked, and the flow control stays the port's.
TEST_P(LineSettings, FramingIsSetAndTheRestKept) {
  DCB before = LineOf(line_->Com());
  before.BaudRate = 1200;
  before.ByteSize = 7;
  before.Parity = EVENPARITY;
  before.StopBits = TWOSTOPBITS;
  before.fOutX = TRUE;
  SetLineOf(line_->Com(), before);
  before = LineOf(line_->Com());
  ASSERT_EQ(before.fOutX, 1U) << "the port cannot keep output flow control";

  ASSERT_TRUE(port_.OpenPort(line_->Com(), GetParam().speedText));
  port_.ClosePort();
  const DCB after = LineOf(line_->Com());
  EXPECT_EQ(after.BaudRate, GetParam().baudRate);
  EXPECT_EQ(after.ByteSize, 8);
  EXPECT_EQ(after.Parity, NOPARITY);
  EXPECT_EQ(after.StopBits, ONESTOPBIT);
  EXPECT_EQ(after.fOutX, before.fOutX);
  EXPECT_EQ(after.fOutxCtsFlow, before.fOutxCtsFlow);
  EXPECT_EQ(after.fRtsControl, before.fRtsControl);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LineSettings,
                         ::testing::Values(SpeedCase{"Listed", "19200", 19200},
                                           SpeedCase{"Typed", "57600", 57600},
                                           SpeedCase{"ZeroKeepsTheSpeed", "0", 1200},
                                           SpeedCase{"NegativeKeepsTheSpeed", "-9600", 1200}),
                         test::RowName());

TEST_F(ComLine, ASpeedThatIsNoNumberLeavesThePortClosed) {
  EXPECT_THROW(port_.OpenPort(line_->Com(), "96OO"), Error);
  EXPECT_FALSE(port_.IsOpen());
  // Closed for real: the port opens again.
  EXPECT_TRUE(port_.OpenPort(line_->Com(), "9600"));
}

// Windows refuses a second open of a port; Wine does not enforce the share mode on COM ports.
TEST(ComPort, ASecondOpenIsRefusedAsBusy) {
  if (test::UnderWine()) {
    GTEST_SKIP() << "Wine does not refuse a second open of a COM port";
  }
  const std::string com = test::Environment("TARVIK_TEST_COM");
  if (com.empty()) {
    GTEST_SKIP() << "set TARVIK_TEST_COM to a serial port of this machine";
  }
  PortUnit first{std::filesystem::path()};
  PortUnit second{std::filesystem::path()};
  ASSERT_TRUE(first.OpenPort(com, "9600"));
  EXPECT_FALSE(second.OpenPort(com, "9600"));
  EXPECT_EQ(second.LastOpenFailure(), OpenFailure::kBusy);
  first.ClosePort();
  EXPECT_TRUE(second.OpenPort(com, "9600"));
}

// Rows that need the test line's plain-file COM port name it through the environment.
struct RefusedCase {
  const char* name;
  std::string (*portName)();
  OpenFailure failure;
};

class RefusedPort : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPort, OpenIsFalseAndThePortStaysClosed) {
  const std::string name = GetParam().portName();
  PortUnit port{std::filesystem::path()};
  EXPECT_FALSE(port.OpenPort(name, "9600"));
  EXPECT_EQ(port.LastOpenFailure(), GetParam().failure);
  EXPECT_FALSE(port.IsOpen());
  port.WriteFrame(NumberedFrame(1));
  EXPECT_FALSE(port.WantsWrite());
}

std::string PlainFileByPath() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-not-a-port";
  std::ofstream{path} << "x";
  return path.string();
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPort,
    ::testing::Values(
        RefusedCase{"MissingCom", [] { return std::string("COM199"); }, OpenFailure::kNoSuchDevice},
        RefusedCase{"Empty", [] { return std::string(); }, OpenFailure::kNoSuchDevice},
        RefusedCase{"EmbeddedZero", [] { return std::string("COM1\0", 5); },
                    OpenFailure::kNoSuchDevice},
        RefusedCase{"PlainFileByPath", PlainFileByPath, OpenFailure::kNotATerminal}),
    test::RowName());

// Under Wine a COM port is whatever its link in the prefix leads to, a plain file too.
TEST(ComPort, AComMappedToAPlainFileIsRefused) {
  const std::string com = test::Environment("TARVIK_TEST_FILE_COM");
  if (com.empty()) {
    GTEST_SKIP() << test::kNoLine;
  }
  PortUnit port{std::filesystem::path()};
  EXPECT_FALSE(port.OpenPort(com, "9600"));
  EXPECT_EQ(port.LastOpenFailure(), OpenFailure::kNotATerminal);
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace tarvik
