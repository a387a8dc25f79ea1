// Soft start: Connect moves the robot from the pose last sent, kept in config.txt from the run
// before, to the sliders' pose at no joint's more than top speed, time driven by the deadlines the
// panel reports rather than by sleeping.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using test::PanelTest;
using Clock = std::chrono::steady_clock;

// Joint 2 goes at most 500 positions a second; the others have no top speed and go at 1000.
constexpr std::array<int, kJointCount> kSpeeds = {1000, 500, 1000, 1000, 1000, 1000};
constexpr Pose kLastRun = {1000, 1000, 1500, 1600, 1600, 1600};
constexpr Pose kSliders = {1500, 2000, 1500, 1200, 1600, 1600};
// Joint 2's 1000 positions at 500 a second.
constexpr auto kNeed = std::chrono::milliseconds(2000);

struct Sent {
  Clock::time_point at;
  Pose pose;
};

class SoftStart : public PanelTest {
 protected:
  // A run that leaves kLastRun the pose last sent, with soft start turned on for the next.
  void SetUp() override {
    std::ofstream(Folder() / "config.txt") << "robot.joint2.speed=500\n";
    Start();
    SetSliders(kLastRun);
    Connect();
    form().SendTick();
    ASSERT_EQ(line().Received(), FrameOf(kLastRun));
    form().Body.softStart = true;
    ASSERT_TRUE(Do([&] { form().Press(Command::Exit); }));
    Restart();
    SetSliders(kSliders);
  }
  void SetSliders(const Pose& pose) {
    ASSERT_TRUE(Do([&] {
      for (int k = 1; k <= kJointCount; ++k) {
        form().Joint(k).TrackBar.SetPosition(pose.at(static_cast<std::size_t>(k - 1)));
      }
    }));
  }
  static std::string FrameOf(const Pose& pose) {
    return std::string(FrameText(BuildFrame(pose, 400)));
  }
  // Each frame made at its deadline until the soft start ends, with the send tick between them.
  std::vector<Sent> RampThrough(Clock::time_point connected) {
    std::vector<Sent> sent{{connected, Decoded(line().Received())}};
    for (int limit = 10000; form().SoftStarting() && limit > 0; --limit) {
      form().SendTick();
      EXPECT_EQ(line().Received(), "") << "the send tick sent during the soft start";
      const Clock::time_point at = form().PlayDeadline().value_or(Clock::time_point());
      EXPECT_TRUE(Do([&] { form().PlayTick(at); }));
      const std::string bytes = line().Received();
      if (!bytes.empty()) {
        sent.push_back({at, Decoded(bytes)});
      }
    }
    return sent;
  }
  static Pose Decoded(const std::string& bytes) {
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(kFrameSize)) << bytes;
    return bytes.size() == static_cast<std::size_t>(kFrameSize) ? DecodeFrame(bytes, 400) : Pose{};
  }
};

TEST_F(SoftStart, FirstFrameIsThePoseLastSentAndNoJointOutrunsItsTopSpeed) {
  const Clock::time_point connected = Clock::now();
  Connect();
  ASSERT_TRUE(form().SoftStarting());
  const std::vector<Sent> sent = RampThrough(connected);
  ASSERT_GE(sent.size(), 3U);
  EXPECT_EQ(sent.front().pose, kLastRun) << "the first frame is not the pose last sent";
  EXPECT_EQ(sent.back().pose, kSliders);
  // Each frame within half a position of the even pace at the slowest joint's top speed: one
  // position between two frames for the rounding of both.
  for (std::size_t i = 1; i < sent.size(); ++i) {
    const double seconds = std::chrono::duration<double>(sent[i].at - sent[i - 1].at).count();
    for (std::size_t k = 0; k < kSliders.size(); ++k) {
      const int moved = std::abs(sent[i].pose.at(k) - sent[i - 1].pose.at(k));
      EXPECT_LE(moved, kSpeeds.at(k) * seconds + 1.0) << "joint " << k + 1 << ", frame " << i;
    }
  }
  const auto took = sent.back().at - connected;
  EXPECT_GE(took, kNeed);
  EXPECT_LT(took, kNeed + std::chrono::milliseconds(100));
  // The sliders' pose reached, the send tick has nothing new to send.
  form().SendTick();
  EXPECT_EQ(line().Received(), "");
}

TEST_F(SoftStart, ACommandThatSendsEndsItAndStopLeavesTheRobotWhereItIs) {
  Connect();
  ASSERT_EQ(line().Received(), FrameOf(kLastRun));
  const Clock::time_point half = form().PlayDeadline().value() + kNeed / 2;
  ASSERT_TRUE(Do([&] { form().PlayTick(half); }));
  const std::string halfway = line().Received();
  ASSERT_FALSE(halfway.empty());
  ASSERT_TRUE(Do([&] { form().Run(Command::Stop); }));
  EXPECT_FALSE(form().SoftStarting());
  EXPECT_FALSE(form().PlayDeadline().has_value());
  // Nothing after Stop: the sliders show where the robot was left, so the send tick agrees.
  EXPECT_EQ(Positions(), Decoded(halfway));
  form().SendTick();
  ASSERT_TRUE(Do([&] { form().PlayTick(half + std::chrono::seconds(10)); }));
  EXPECT_EQ(line().Received(), "");

  // Connected again, a send of the sliders ends the soft start and goes as it is.
  ASSERT_TRUE(Do([&] { form().Run(Command::Disconnect); }));
  SetSliders(kSliders);
  Connect();
  EXPECT_EQ(line().Received(), FrameOf(Decoded(halfway))) << "not from the pose last sent";
  ASSERT_TRUE(form().SoftStarting());
  ASSERT_TRUE(Do([&] { form().Modes.step.Click(); }));  // step mode, where "<" sends
  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  EXPECT_FALSE(form().SoftStarting());
  EXPECT_EQ(line().Received(), FrameOf(kSliders));
}

// Off by default: Connect keeps the design's first frame, the sliders' pose at the send tick.
TEST_F(SoftStart, OffConnectSendsTheSlidersAtTheSendTick) {
  form().Body.softStart = false;
  Connect();
  EXPECT_FALSE(form().SoftStarting());
  EXPECT_EQ(line().Received(), "");
  form().SendTick();
  EXPECT_EQ(line().Received(), FrameOf(kSliders));
}

}  // namespace
}  // namespace tarvik
