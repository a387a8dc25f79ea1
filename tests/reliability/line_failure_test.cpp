// A serial line that fails while the panel is connected: a reader that stops, one that trickles,
// an adapter that is pulled out. The panel must keep answering, hold only a bounded backlog, get
// the last pose through once the line moves again, and still store everything at exit.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "link/port_unit.h"
#include "store/settings_record.h"
#include "tests/reliability/reliability_support.h"

namespace tarvik::reliability {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr std::size_t kBacklogLimit = PortUnit::kBacklogFrames * kFrameSize;
// Far more frames than the terminal buffers, so the backlog fills and drops frames many times.
constexpr int kStalledSends = 6000;

class LineFailure : public Session {
 protected:
  void SetUp() override {
    line_ = std::make_unique<RobotEnd>(Folder());
    Start();
    Connect();
  }

  // One event, then what every event must leave behind: a bounded backlog and the sent frame
  // noted.
  void Event(const std::function<void()>& event) {
    Do(event);
    sent_.Note(form().PortUnit);
    ASSERT_LE(form().PortUnit.BacklogBytes(), kBacklogLimit);
  }

  // Alternates joint 1 between two positions, so that every send differs from the one before
  // it but equals the one before that: dropping a frame must not put two equal ones side by side.
  void SendAlternating(int sends) {
    for (int n = 0; n < sends; ++n) {
      Event([&] { form().Joint(1).TrackBar.SetPosition(n % 2 == 0 ? 1000 : 1001); });
      Event([&] { form().Modes.send.Click(); });
      Event([&] { form().Timer1.Tick(); });
      if (HasFatalFailure()) {
        return;
      }
    }
  }

  // Everything still on its way, checked frame by frame against what was sent.
  std::vector<std::string> DrainAndCheck(RobotEnd& line) {
    std::vector<std::string> frames = stream_.Feed(line.Drain([this] { return Flush(); }));
    EXPECT_EQ(stream_.PendingBytes(), 0U) << "the line stopped inside a frame";
    sent_.Match(frames);
    return frames;
  }

  void ExpectBothFilesStored(const std::string& line) {
    ASSERT_TRUE(Exit());
    EXPECT_EQ(frontEnd().exitCode, 0);
    EXPECT_EQ(ReadBytes(TmpPath()), line + "\r\n");
    const std::string config = ReadBytes(ConfigPath());
    ASSERT_EQ(config.size(), kSettingsRecordSize);
    SettingsBytes bytes{};
    std::copy(config.begin(), config.end(), bytes.begin());
    EXPECT_EQ(DecodeSettings(bytes).SliderPosition[0], form().Joint(1).TrackBar.Position());
  }

  std::unique_ptr<RobotEnd> line_;
  FrameStream stream_;
  SentFrames sent_;
};

TEST_F(LineFailure, AStoppedReaderCostsABoundedBacklogAndTheLastPoseArrivesWhenItReadsAgain) {
  Event([&] { form().Modes.step.Click(); });  // step mode: "<" sends
  SendAlternating(kStalledSends / 2);
  Event([&] { form().Modes.automatic.Click(); });  // auto mode: the tick sends
  SendAlternating(kStalledSends / 2);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(form().PortUnit.WantsWrite()) << "the line never filled; the test proves less";

  const std::vector<std::string> frames = DrainAndCheck(*line_);
  ASSERT_FALSE(frames.empty());
  EXPECT_LT(frames.size(), sent_.Count()) << "nothing was dropped; the test proves less";
  EXPECT_EQ(frames.back(), LastSentText(form().PortUnit));
  EXPECT_FALSE(form().PortUnit.WantsWrite());
}

TEST_F(LineFailure, AStoppedReaderDoesNotHoldUpTheExit) {
  SendAlternating(kStalledSends);
  ASSERT_TRUE(form().PortUnit.WantsWrite());
  Event([&] { form().Press(Command::Record); });
  ExpectBothFilesStored(std::string(form().ListBox1.Line(0)));
}

TEST_F(LineFailure, AReaderTakingOneByteAtATimeGetsWholeFramesInOrder) {
  std::string trickled;
  for (int n = 0; n < kStalledSends && !HasFatalFailure(); ++n) {
    Event([&] { form().Joint(2).TrackBar.SetPosition(800 + n % 7); });
    Event([&] { form().Timer1.Tick(); });
    trickled += line_->ReadAvailable(1);
    if (form().PortUnit.WantsWrite()) {
      Flush();
    }
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(trickled.size(), 0U);
  const std::vector<std::string> early = stream_.Feed(trickled);
  sent_.Match(early);
  std::vector<std::string> late = DrainAndCheck(*line_);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.back(), LastSentText(form().PortUnit));
}

struct Vanishing {
  const char* name;
  bool framesWaiting;
};

class AdapterPulledOut : public LineFailure, public ::testing::WithParamInterface<Vanishing> {};

TEST_P(AdapterPulledOut, IsSurvivedAndAReconnectToTheNewDeviceSendsAgain) {
  Event([&] { form().Press(Command::Record); });
  if (GetParam().framesWaiting) {
    while (!form().PortUnit.WantsWrite() && !HasFatalFailure()) {
      SendAlternating(100);
    }
  }
  line_->Vanish();
  for (int n = 0; n < 200 && !HasFatalFailure(); ++n) {
    Event([&] { form().Joint(3).TrackBar.SetPosition(500 + n); });
    Event([&] { form().Timer1.Tick(); });
    Flush();
  }
  EXPECT_FALSE(form().PortUnit.WantsWrite()) << "an event loop would spin on the hung-up device";
  EXPECT_EQ(form().PortUnit.BacklogBytes(), 0U);

  ASSERT_TRUE(Do([&] { form().Press(Command::Disconnect); }));
  EXPECT_FALSE(form().PortUnit.PortConnected);
  EXPECT_TRUE(form().Link.port.Enabled());
  // The link names a device that is gone: the connect fails quietly. It names one no
  // pseudo-terminal can take: a test running beside this one may be handed the freed number at
  // once, and this connect would write into its line.
  const std::filesystem::path link = Folder() / "COM3";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(line_->DevicePath() + "-gone", link);
  ASSERT_TRUE(Do([&] { form().Press(Command::Connect); }));
  EXPECT_FALSE(form().PortUnit.PortConnected);
  EXPECT_TRUE(form().Link.red.Visible());

  RobotEnd replugged(Folder());
  Connect();
  Event([&] { form().Joint(3).TrackBar.SetPosition(2000); });
  Event([&] { form().Timer1.Tick(); });
  stream_ = FrameStream();
  const std::vector<std::string> frames = DrainAndCheck(replugged);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0], LastSentText(form().PortUnit));
  EXPECT_TRUE(TakeErrors().empty());
  ExpectBothFilesStored(std::string(form().ListBox1.Line(0)));
}

INSTANTIATE_TEST_SUITE_P(Line, AdapterPulledOut,
                         ::testing::Values(Vanishing{"WhileIdle", false},
                                           Vanishing{"WhileFramesWait", true}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::reliability
