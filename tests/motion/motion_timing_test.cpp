// The frames of one timed move: how many and when (for window and command line alike), and the
// positions each holds.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "motion/motion_timing.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using std::chrono::milliseconds;
using test::PrintTo;  // NOLINT(misc-unused-using-decls)
using test::RowName;

// Checks TimeMove, FrameGap and MovePose, which together turn a timed move into frames: how many
// there are, when each is due and which positions it holds. The first table feeds a time, a baud
// rate and the in-between switch to TimeMove, then walks the due times of the timing it returns
// and holds them against FrameGap for the same baud rate. The second table asks MovePose for one
// frame out of a count, with linear or eased pace. The two halves share no state, so a wrong
// position never shows up as a wrong due time.
struct TimingRow {
  const char* name;
  int timeMs;
  int baud;
  bool inBetween;
  milliseconds time;
  int frames;
};

class MoveFrames : public ::testing::TestWithParam<TimingRow> {};

TEST_P(MoveFrames, FitEvenlyIntoTheTimeNoCloserThanTheLineCarries) {
  const TimingRow& row = GetParam();
  const MoveTiming timing = TimeMove(row.timeMs, row.baud, row.inBetween);
  EXPECT_EQ(timing.time, row.time);
  EXPECT_EQ(timing.frames, row.frames);
  EXPECT_EQ(timing.Due(timing.frames), timing.time) << "the pose itself comes at the move's end";
  const milliseconds gap = FrameGap(row.baud);
  // Starts at zero, the start of the move, so the first frame too must wait a whole gap before it
  // is due.
  milliseconds previous{};
  // Frames count from 1 to timing.frames. With 35 frames in 500 ms, frame 1 is due at 14.28 and
  // frame 2 at 28.57, rounded down to 14 and 28: still 14 ms apart.
  for (int frame = 1; frame <= timing.frames; ++frame) {
    // Rounded down to the millisecond, frames still go a whole gap apart: the gap is whole too.
    EXPECT_GE(timing.Due(frame) - previous, gap) << "frame " << frame;
    previous = timing.Due(frame);
  }
}

// The count is the time divided by the whole-millisecond gap, rounded down, but at least 1. At
// 4800 baud 130 bits take 27.08 ms, so the gap is 28 ms and 500 / 28 gives 17. A time of 27 ms at
// 9600 baud is one short of two gaps of 14, which leaves one frame. A time of 0 or less is raised
// to one gap, so it depends on the baud rate: 14 ms at 9600, 10 ms at 115200.
INSTANTIATE_TEST_SUITE_P(
    Link, MoveFrames,
    ::testing::Values(TimingRow{"OffIsOneFrameAtTheEnd", 500, 9600, false, milliseconds(500), 1},
                      // 130 bits at 9600 baud: 13.54 ms a frame, 14 ms whole, so 35 fit into 500 ms
                      // at 14.29 ms apart.
                      TimingRow{"At9600", 500, 9600, true, milliseconds(500), 35},
                      TimingRow{"At4800", 500, 4800, true, milliseconds(500), 17},
                      TimingRow{"At1200TheLineIsSlowerThanThePoses", 500, 1200, true,
                                milliseconds(500), 4},
                      // Above 13000 baud the line could carry more than any servo takes.
                      TimingRow{"At115200TheFloorRules", 500, 115200, true, milliseconds(500), 50},
                      TimingRow{"UnknownSpeedAs9600", 500, 0, true, milliseconds(500), 35},
                      TimingRow{"JustUnderTwoFrames", 27, 9600, true, milliseconds(27), 1},
                      TimingRow{"AtOnceTakesOneFrameTime", 0, 9600, true, milliseconds(14), 1},
                      TimingRow{"AtOnceWithoutInBetween", 0, 9600, false, milliseconds(14), 1},
                      TimingRow{"NegativeIsAtOnce", -5, 115200, false, milliseconds(10), 1},
                      TimingRow{"Longest", 600000, 921600, true, milliseconds(600000), 60000}),
    RowName());

TEST(FrameGap, IsTheLinesFrameTimeRoundedUpOrTheFloor) {
  EXPECT_EQ(FrameGap(9600), milliseconds(14));
  EXPECT_EQ(FrameGap(50), milliseconds(2600));
  // The two sides of the floor: 130 bits at 13000 baud take exactly 10 ms, while at 12999 they
  // take slightly more than 10 ms and round up to 11.
  EXPECT_EQ(FrameGap(13000), milliseconds(10));
  EXPECT_EQ(FrameGap(12999), milliseconds(11));
  EXPECT_EQ(FrameGap(-1), FrameGap(9600));
}

struct PoseRow {
  const char* name;
  int from;
  int to;
  int frame;
  int frames;
  Easing easing;
  int expected;
};

class MovePoses : public ::testing::TestWithParam<PoseRow> {};

TEST_P(MovePoses, RoundToNearestWithHalvesAwayFromZero) {
  const PoseRow& row = GetParam();
  Pose from{};
  Pose to{};
  // All joints get the same numbers, so one row checks the whole pose, and a joint computed
  // differently from the others fails the comparison.
  from.fill(row.from);
  to.fill(row.to);
  Pose expected{};
  expected.fill(row.expected);
  EXPECT_EQ(MovePose(from, to, row.frame, row.frames, row.easing), expected);
}

constexpr Easing kLinear = Easing::kLinear;
constexpr Easing kEase = Easing::kEaseInOut;

// The change from the start is what gets rounded, not the position. Going from 1 to 0, half way is
// a change of -0.5, which rounds to -1 and gives 0; rounding the position 0.5 would give 1. The
// eased row that starts at INT_MAX ends in 1073741823 for the same reason. For the eased pace, a
// quarter of the way gives 3/16 - 2/64 = 0.15625, so 156 of 1000.
INSTANTIATE_TEST_SUITE_P(
    Link, MovePoses,
    ::testing::Values(PoseRow{"LinearThirds1", 400, 1000, 1, 3, kLinear, 600},
                      PoseRow{"LinearThirds2", 400, 1000, 2, 3, kLinear, 800},
                      PoseRow{"LastIsTheTarget", 400, 1000, 3, 3, kLinear, 1000},
                      PoseRow{"OneFrameIsTheTarget", 400, 1000, 1, 1, kEase, 1000},
                      PoseRow{"ThirdRoundsDown", 0, 10, 1, 3, kLinear, 3},
                      PoseRow{"TwoThirdsRoundUp", 0, 10, 2, 3, kLinear, 7},
                      // The way back passes through the same positions.
                      PoseRow{"BackTwoThirds", 10, 0, 1, 3, kLinear, 7},
                      PoseRow{"BackThird", 10, 0, 2, 3, kLinear, 3},
                      PoseRow{"HalfUp", 0, 1, 1, 2, kLinear, 1},
                      PoseRow{"HalfDown", 1, 0, 1, 2, kLinear, 0},
                      PoseRow{"Unmoved", 1600, 1600, 3, 6, kEase, 1600},
                      PoseRow{"WholeRangeNoOverflow", 0, INT_MAX, 1, 2, kLinear, 1073741824},
                      PoseRow{"EaseWholeRangeNoOverflow", INT_MAX, 0, 1, 2, kEase, 1073741823},
                      // Smoothstep 3x^2 - 2x^3: slow at both ends, the linear pace halfway.
                      PoseRow{"EaseQuarter", 0, 1000, 1, 4, kEase, 156},
                      PoseRow{"EaseHalf", 0, 1000, 2, 4, kEase, 500},
                      PoseRow{"EaseThreeQuarters", 0, 1000, 3, 4, kEase, 844},
                      PoseRow{"EaseBackQuarter", 1000, 0, 1, 4, kEase, 844},
                      PoseRow{"EaseBackThreeQuarters", 1000, 0, 3, 4, kEase, 156},
                      PoseRow{"EaseFirstOfTen", 2000, 1000, 1, 10, kEase, 1972}),
    RowName());

}  // namespace
}  // namespace tarvik
