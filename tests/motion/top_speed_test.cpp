// Which moves of a motion ask a joint to go faster than its top speed, and the time they need.

#include "motion/top_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/pose_lines.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

RobotBody BodyWithSpeeds(const std::array<int, kJointCount>& speeds) {
  RobotBody body = DefaultRobotBody();
  for (std::size_t k = 0; k < speeds.size(); ++k) {
    body.joints.at(k).topSpeed = speeds.at(k);
  }
  return body;
}

TEST(TopSpeed, NeededTimeRoundsUpAndEitherWay) {
  EXPECT_EQ(NeededMs(1000, 1000), 1000);
  EXPECT_EQ(NeededMs(-1000, 1000), 1000);
  EXPECT_EQ(NeededMs(1, 3), 334);  // a third of a second, never less
  EXPECT_EQ(NeededMs(2703, 0), 0);
  EXPECT_EQ(NeededMs(0, 500), 0);
  // The widest move at the slowest speed a key allows stays exact.
  EXPECT_EQ(NeededMs(65535, 1), 65535000);
}

TEST(TopSpeed, LeastMoveTimeIsTheSlowestJointsNeed) {
  const RobotBody body = BodyWithSpeeds({1000, 500, 0, 0, 0, 0});
  const Pose from{1600, 1600, 1600, 1600, 1600, 1600};
  const Pose to{2100, 1800, 2800, 400, 1600, 1600};
  // Joint 1: 500 at 1000/s = 500 ms; joint 2: 200 at 500/s = 400 ms; joints 3 and 4 unlimited.
  EXPECT_EQ(LeastMoveMs(body, from, to), 500);
  // Without a top speed of their own they go at the one given: 1200 at 1000/s.
  EXPECT_EQ(LeastMoveMs(body, from, to, 1000), 1200);
}

struct TooFastRow {
  const char* name;
  std::vector<std::string> lines;
  std::vector<TooFastMove> expected;
};

// Joint 2 goes at most 1000 positions a second; the others have no top speed.
std::vector<TooFastRow> TooFastRows() {
  return {
      {"FirstMoveIsNotJudged", {"1600, 400, 1600, 1600, 1600, 1600, 100,"}, {}},
      {"FastEnough",
       {"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1600, 2600, 1600, 1600, 1600, 1600, 1000,"},
       {}},
      {"TooFast",
       {"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1600, 2600, 1600, 1600, 1600, 1600, 200,"},
       {{1, 1, 1000, 200}}},
      {"OtherJointsHaveNoLimit",
       {"400, 1600, 400, 400, 400, 400, 100,", "2800, 1600, 2800, 2800, 2800, 2800, 10,"},
       {}},
      // Play sends 3000 as 2800, 1200 positions from 1600.
      {"ClampedAsSent",
       {"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1600, 3000, 1600, 1600, 1600, 1600, 1000,"},
       {{1, 1, 1200, 1000}}},
      // The move after an unreadable line starts from the pose before it, in its own line's time.
      {"FromTheLastReadablePose",
       {"1600, 400, 1600, 1600, 1600, 1600, 100,", "not a pose, 5000,",
        "1600, 1400, 1600, 1600, 1600, 1600, 500,"},
       {{2, 1, 1000, 500}}},
      {"DefaultTimeCounts",
       {"1600, 1600, 1600, 1600, 1600, 1600,", "1600, 2400, 1600, 1600, 1600, 1600,"},
       {{1, 1, 800, 500}}},
  };
}

class TooFast : public ::testing::TestWithParam<TooFastRow> {};

TEST_P(TooFast, NamesEachMoveBeyondTheTopSpeed) {
  MotionTimeline timeline;
  for (const std::string& line : GetParam().lines) {
    timeline.Add(line, 500);
  }
  EXPECT_EQ(TooFastMoves(timeline, BodyWithSpeeds({0, 1000, 0, 0, 0, 0}), 400, 2800),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, TooFast, ::testing::ValuesIn(TooFastRows()), test::RowName());

TEST(TopSpeed, TextNamesTheJointAndBothTimes) {
  EXPECT_EQ(TooFastText({1, 1, 1000, 200}, "R knee"),
            "joint 2 (R knee) needs 1000 ms at its top speed, has 200 ms");
  EXPECT_EQ(TooFastText({1, 2, 1000, 200}, ""),
            "joint 3 needs 1000 ms at its top speed, has 200 ms");
}

// Three moves of joint 2 too fast; the plot names them by line and name, and as many rows as a
// window has room for show them, the last saying how many more there are.
TEST(TopSpeed, PlotNamesTheMovesAsTheirRowsAllow) {
  MotionTimeline timeline;
  for (const char* line :
       {"1600, 1600, 1600, 1600, 1600, 1600, 100,", "1600, 2600, 1600, 1600, 1600, 1600, 200,",
        "1600, 1600, 1600, 1600, 1600, 1600, 200,", "1600, 2600, 1600, 1600, 1600, 1600, 200,"}) {
    timeline.Add(line, 500);
  }
  PlotFrame frame;
  frame.names.at(1) = "R knee";
  MotionPlot plot = DescribeMotion(timeline, frame);
  MarkTooFast(plot, timeline, BodyWithSpeeds({0, 1000, 0, 0, 0, 0}), frame);
  EXPECT_EQ(plot.tooFast, (std::vector<int>{plot.TimeX(300), plot.TimeX(500), plot.TimeX(700)}));
  EXPECT_EQ(plot.tooFastCount, 3U);
  const std::string first = "line 2: joint 2 (R knee) needs 1000 ms at its top speed, has 200 ms";
  EXPECT_EQ(SpeedNoteRows(plot, 3).size(), 3U);
  EXPECT_EQ(SpeedNoteRows(plot, 3).front(), first);
  EXPECT_EQ(SpeedNoteRows(plot, 2), (std::vector<std::string>{first, "and 2 more"}));
  EXPECT_EQ(SpeedNoteRows(plot, 1), (std::vector<std::string>{"and 3 more"}));
  EXPECT_TRUE(SpeedNoteRows(plot, 0).empty());

  // Without a top speed nothing is marked, and a mark of before is gone.
  MarkTooFast(plot, timeline, DefaultRobotBody(), frame);
  EXPECT_TRUE(plot.tooFast.empty());
  EXPECT_TRUE(SpeedNoteRows(plot, 3).empty());
}

}  // namespace
}  // namespace tarvik
