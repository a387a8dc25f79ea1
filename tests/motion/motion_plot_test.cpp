/*
 * Checks how a list of pose lines becomes a timeline and then a drawable plot. The tests fill a
 * PoseLines, build a MotionTimeline from it with a default time, and hand that with a PlotFrame to
 * DescribeMotion, whose MotionPlot holds pixel positions, ticks, curves and labels. Expected
 * pixels are mostly worked out with the plot's own TimeX, PositionY and area, so the tests do not
 * depend on exact margins. Pixel y grows downwards throughout, so a higher position has a smaller
 * y. Mark and LineAt take the timeline again and must be given the one the plot was described
 * from.
 */
#include "motion/motion_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/pose_lines.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// The time a line takes when it gives none that counts. The case tables below have 500 worked into
// their moments, so changing this means working them out again.
constexpr int kDefaultMs = 500;

// Every joint at one position, with the seventh value as given ("" for none).
std::string Pose(int position, const std::string& time = "") {
  std::string line;
  for (int k = 0; k < 6; ++k) {
    line += std::to_string(position) + ", ";
  }
  // Drops the last space but keeps the comma, so both forms are well formed: "..., 1600," without
  // a time and "..., 1600, 900," with one.
  line.pop_back();
  return time.empty() ? line : line + " " + time + ",";
}

// Moments are running sums in which a line's own time is already counted, so the first pose stands
// at its time and not at 0. Times of 900, none, 300 and 0 give 900, 900 + 500 = 1400, 1700 and
// 1700 again.
struct ListCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::int64_t> atMs;  // each line's moment
  std::vector<int> gapLines;       // the unreadable lines
  std::size_t runs;                // polylines of every curve
  std::string totalTick;
};

class MotionOfList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MotionOfList, LaysTheLinesOutInTimeWithGapsForUnreadableOnes) {
  const ListCase& row = GetParam();
  PoseLines lines;
  for (const std::string& line : row.lines) {
    lines.push_back(line);
  }
  const MotionTimeline timeline(lines, kDefaultMs);
  std::vector<std::int64_t> at;
  std::vector<int> gaps;
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    at.push_back(timeline[i].atMs);
    if (!timeline[i].readable) {
      gaps.push_back(static_cast<int>(i));
    }
  }
  EXPECT_EQ(at, row.atMs);
  EXPECT_EQ(gaps, row.gapLines);
  // The last line's moment is the whole length, even when that line is unreadable.
  EXPECT_EQ(timeline.TotalMs(), row.atMs.empty() ? 0 : row.atMs.back());

  const MotionPlot plot = DescribeMotion(timeline, PlotFrame{});
  // The unit goes on the last tick alone, except in an empty list, where the first tick reads "0
  // s" as well.
  EXPECT_EQ(plot.timeTicks.front().text, row.lines.size() > 0 ? "0" : "0 s");
  EXPECT_EQ(plot.timeTicks.back().text, row.totalTick);
  // The products pick an edge: the total stands at the right edge when there are lines, and at the
  // left edge when the list is empty.
  EXPECT_EQ(plot.timeTicks.back().at, plot.area.right * (row.lines.empty() ? 0 : 1) +
                                          plot.area.left * (row.lines.empty() ? 1 : 0));
  EXPECT_EQ(plot.note, row.lines.empty() ? "No poses" : "");
  EXPECT_EQ(plot.gaps.size(), row.gapLines.size());
  for (std::size_t g = 0; g < row.gapLines.size(); ++g) {
    // A gap is the x of the unreadable line's moment, in list order.
    EXPECT_EQ(plot.gaps[g], plot.TimeX(row.atMs[static_cast<std::size_t>(row.gapLines[g])]));
  }
  // One dot per readable line in each curve. This count holds for short lists like these; a
  // crowded plot draws no dots at all.
  const std::size_t readable = row.lines.size() - row.gapLines.size();
  for (const PlotCurve& curve : plot.curves) {
    EXPECT_EQ(curve.runs.size(), row.runs);
    EXPECT_EQ(curve.dots.size(), readable);
  }
}

// A time that is not a number or is too large, like 600001, falls back to the default without
// making its line unreadable. An unreadable line takes the default too, even if its seventh value
// looks fine: in the mixed case the 900 is ignored, giving 500, 1000, 1250, 1750, 2250 and 2350.
INSTANTIATE_TEST_SUITE_P(
    Motion, MotionOfList,
    ::testing::Values(ListCase{"Empty", {}, {}, {}, 0, "0 s"},
                      ListCase{"OnePose", {Pose(1600)}, {500}, {}, 1, "0.5 s"},
                      ListCase{"NoTimesTakeTheDefault",
                               {Pose(1600), Pose(1700), Pose(1800)},
                               {500, 1000, 1500},
                               {},
                               1,
                               "1.5 s"},
                      ListCase{"TimesAndNoTimes",
                               {Pose(1600, "900"), Pose(1700), Pose(1800, "300"), Pose(1900, "0")},
                               {900, 1400, 1700, 1700},
                               {},
                               1,
                               "1.7 s"},
                      ListCase{"BadTimeIsNoTime",
                               {Pose(1600, "fast"), Pose(1700, "600001")},
                               {500, 1000},
                               {},
                               1,
                               "1 s"},
                      ListCase{"BadLinesAreGapsThatKeepTheirTime",
                               {Pose(1600), "1600, 1600, x, 1600, 1600, 1600, 900,",
                                Pose(1700, "250"), "", "1, 2, 3, 4, 5,", Pose(1800, "100")},
                               {500, 1000, 1250, 1750, 2250, 2350},
                               {1, 3, 4},
                               3,
                               "2.35 s"},
                      ListCase{"OnlyBadLines", {"abc", "1, 2,"}, {500, 1000}, {0, 1}, 0, "1 s"}),
    test::RowName());

struct ReachedCase {
  const char* name;
  std::int64_t ms;
  Easing easing;
  std::optional<int> position;  // every joint's
};

class MotionPoseReached : public ::testing::TestWithParam<ReachedCase> {};

// 1600 at 1 s, 2600 at 2 s, a line that cannot be read at 2.5 s, 1600 again at 3 s.
TEST_P(MotionPoseReached, IsThePoseAPlayHasReachedThen) {
  PoseLines list;
  // The braces need one common type for the loop to deduce, hence the explicit std::string around
  // "bad" beside the strings Pose returns.
  for (const std::string& line :
       {Pose(1600, "1000"), Pose(2600, "1000"), std::string("bad"), Pose(1600, "500")}) {
    list.push_back(line);
  }
  const MotionTimeline timeline(list, kDefaultMs);
  const auto pose = timeline.PoseReached(GetParam().ms, GetParam().easing);
  // Has to stop the test on a mismatch, since the loop below reads the expected position without
  // looking again.
  ASSERT_EQ(pose.has_value(), GetParam().position.has_value());
  if (pose) {
    for (const int position : *pose) {
      EXPECT_EQ(position, *GetParam().position);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Motion, MotionPoseReached,
    ::testing::Values(ReachedCase{"BeforeTheFirstPoseIsTheFirst", 0, Easing::kLinear, 1600},
                      ReachedCase{"AQuarterLinear", 1250, Easing::kLinear, 1850},
                      ReachedCase{"AQuarterEased", 1250, Easing::kEaseInOut, 1756},
                      ReachedCase{"HalfwayEasedIsHalfway", 1500, Easing::kEaseInOut, 2100},
                      ReachedCase{"AtAPose", 2000, Easing::kEaseInOut, 2600},
                      ReachedCase{"AnUnreadableLineHoldsThePoseBefore", 2400, Easing::kLinear,
                                  2600},
                      ReachedCase{"PastItFromThePoseBefore", 2750, Easing::kLinear, 2100},
                      ReachedCase{"AfterTheEndIsTheLast", 99999, Easing::kLinear, 1600}),
    test::RowName());

// Lines that are all unreadable and a timeline with no lines both answer with no pose, rather than
// a made-up position.
TEST(MotionPoseReached, NothingWithoutAReadableLine) {
  PoseLines list;
  list.push_back("bad");
  EXPECT_EQ(MotionTimeline(list, kDefaultMs).PoseReached(100, Easing::kLinear), std::nullopt);
  EXPECT_EQ(MotionTimeline().PoseReached(0, Easing::kLinear), std::nullopt);
}

// Eased, a move is drawn as a play makes it: slow off the first pose and onto the second, a point
// in each column between them; linear, a straight line between the poses.
TEST(MotionPlot, CurvesAreDrawnAsPlayedEasedWhenEased) {
  PoseLines list;
  for (const std::string& line : {Pose(1000, "1000"), Pose(2000, "1000")}) {
    list.push_back(line);
  }
  const MotionTimeline timeline(list, kDefaultMs);
  PlotFrame frame;
  // Runs the axis between the frame's limits instead of fitting it to the list.
  frame.fullRange = true;
  const MotionPlot linear = DescribeMotion(timeline, frame);
  ASSERT_EQ(linear.curves[0].runs.size(), 1U);
  EXPECT_EQ(linear.curves[0].runs[0].size(), 2U);

  frame.easing = Easing::kEaseInOut;
  const MotionPlot eased = DescribeMotion(timeline, frame);
  const std::vector<PlotPoint>& run = eased.curves[0].runs[0];
  const int from = eased.TimeX(1000);
  const int to = eased.TimeX(2000);
  // One point per pixel column with both end columns counted, hence the + 1. Linear needs just the
  // two ends.
  ASSERT_EQ(run.size(), static_cast<std::size_t>(to - from + 1));
  const int quarter = from + (to - from) / 4;
  // The column was rounded down to a whole pixel, so its share is worked out again instead of
  // being taken as 0.25.
  const double share = static_cast<double>(quarter - from) / (to - from);
  const auto at = std::find_if(run.begin(), run.end(),
                               [&](const PlotPoint& point) { return point.x == quarter; });
  ASSERT_NE(at, run.end());
  EXPECT_EQ(at->y, eased.PositionY(std::llround(1000 + 1000 * share * share * (3 - 2 * share))));
  // Near a quarter the eased position is about 1156 against 1250 for linear. Being lower it has
  // the larger y, and the margin of 5 pixels rules out a mere rounding difference.
  EXPECT_GT(at->y, eased.PositionY(std::llround(1000 + 1000 * share)) + 5);
  // The dots stay on the poses.
  EXPECT_EQ(eased.curves[0].dots.size(), 2U);
}

struct FitCase {
  const char* name;
  std::vector<std::string> lines;
  long long low;
  long long high;
};

class MotionAxisFit : public ::testing::TestWithParam<FitCase> {};

// Over 400..2800: the list's positions and a tenth of their span (at least 20) either side, in
// round tens, within the limits.
TEST_P(MotionAxisFit, RunsOverTheListsPositions) {
  PoseLines list;
  for (const std::string& line : GetParam().lines) {
    list.push_back(line);
  }
  const MotionPlot plot = DescribeMotion(MotionTimeline(list, kDefaultMs), PlotFrame{});
  EXPECT_EQ(plot.lowPosition, GetParam().low);
  EXPECT_EQ(plot.highPosition, GetParam().high);
  EXPECT_EQ(plot.positionTicks.front().text, std::to_string(GetParam().low));
  EXPECT_EQ(plot.positionTicks.back().text, std::to_string(GetParam().high));
}

// The seventh value is a time and must not widen the axis: the first case spans 1500 to 1700, so a
// margin of 20 gives 1480 to 1720 despite its 300. For 1000 to 2000 the tenth is 100, giving 900
// to 2100. A list lying wholly above the limits still gets an axis with some height, 2700 to 2800.
INSTANTIATE_TEST_SUITE_P(
    Motion, MotionAxisFit,
    ::testing::Values(
        FitCase{"AGaitsBand", {Pose(1500), "1700, 1600, 1600, 1600, 1600, 1555, 300,"}, 1480, 1720},
        FitCase{"OnePositionStillHasABand", {Pose(1600)}, 1580, 1620},
        FitCase{"AWideSpanGetsATenth", {Pose(1000), Pose(2000)}, 900, 2100},
        FitCase{"HeldWithinTheLimits", {Pose(420), Pose(9999)}, 400, 2800},
        FitCase{"AllBeyondALimitIsThatEnd", {Pose(3500)}, 2700, 2800},
        FitCase{"UnreadableLinesAreNotLookedAt", {"1, x", Pose(1600)}, 1580, 1620},
        FitCase{"NothingReadableIsTheLimits", {"bad"}, 400, 2800}),
    test::RowName());

// The timeline is gone when this returns, so tests that go on to call Mark or LineAt build and
// keep their own.
MotionPlot PlotOf(const std::vector<std::string>& lines, const PlotFrame& frame = {}) {
  PoseLines list;
  for (const std::string& line : lines) {
    list.push_back(line);
  }
  return DescribeMotion(MotionTimeline(list, kDefaultMs), frame);
}

TEST(MotionPlot, PositionAxisRunsBetweenTheLimitsAndHoldsWhatLiesBeyondAtTheEdge) {
  PlotFrame frame;
  frame.lower = 1000;
  frame.upper = 2000;
  frame.fullRange = true;
  const MotionPlot plot = PlotOf({Pose(1000), Pose(1500), Pose(2000), Pose(9999), Pose(3)}, frame);
  std::vector<int> ys;
  for (const PlotPoint& dot : plot.curves[2].dots) {
    ys.push_back(dot.y);
  }
  // Half the height rounded up, as 1500 lies halfway between 1000 and 2000: a height of 101 puts
  // it 51 pixels above the bottom.
  const int middle = plot.area.bottom - (plot.area.bottom - plot.area.top + 1) / 2;
  EXPECT_EQ(ys, (std::vector<int>{plot.area.bottom, middle, plot.area.top, plot.area.top,
                                  plot.area.bottom}));
  ASSERT_GE(plot.positionTicks.size(), 3U);
  EXPECT_EQ(plot.positionTicks.front().text, "1000");
  EXPECT_EQ(plot.positionTicks.front().at, plot.area.bottom);
  EXPECT_EQ(plot.positionTicks.back().text, "2000");
  EXPECT_EQ(plot.positionTicks.back().at, plot.area.top);
  for (std::size_t i = 1; i < plot.positionTicks.size(); ++i) {
    EXPECT_LT(plot.positionTicks[i].at, plot.positionTicks[i - 1].at);
  }

  // Limits given the wrong way round, or equal, still make an axis.
  frame.lower = 2000;
  // Equal limits leave a span of zero to scale by, which must not keep the axis from starting at
  // 2000.
  frame.upper = 2000;
  EXPECT_EQ(PlotOf({Pose(2000)}, frame).positionTicks.front().text, "2000");
  frame.lower = 2800;
  // Swapped limits are put in order, so the larger one still labels the top.
  frame.upper = 400;
  EXPECT_EQ(PlotOf({Pose(400)}, frame).positionTicks.back().text, "2800");
}

TEST(MotionPlot, CurvesAreNamedAndColouredPerJoint) {
  PlotFrame frame;
  frame.names = {"R thigh", "R knee", "", "L shin", "L knee", "L thigh"};
  const MotionPlot plot = PlotOf({Pose(1600)}, frame);
  EXPECT_EQ(plot.curves[0].name, "R thigh");
  // An empty name falls back to the joint's number counted from 1, so index 2 reads "Joint 3".
  EXPECT_EQ(plot.curves[2].name, "Joint 3");
  for (std::size_t k = 1; k < plot.curves.size(); ++k) {
    const PlotColour a = plot.curves[k - 1].colour;
    const PlotColour b = plot.curves[k].colour;
    EXPECT_FALSE(a.red == b.red && a.green == b.green && a.blue == b.blue);
    // At the default width the legend is one row, so x rises from entry to entry.
    EXPECT_GT(plot.legend[k].x, plot.legend[k - 1].x);
  }

  // A narrow plot puts the legend in rows, above the curves.
  frame.width = 280;
  // At this width three entries fit a row: the fourth starts the next row under the first, and the
  // curves' area begins below them all.
  const MotionPlot narrow = PlotOf({Pose(1600)}, frame);
  EXPECT_EQ(narrow.legend[2].y, narrow.legend[0].y);
  EXPECT_GT(narrow.legend[3].y, narrow.legend[2].y);
  EXPECT_EQ(narrow.legend[3].x, narrow.legend[0].x);
  EXPECT_LT(narrow.legend[5].y, narrow.area.top);
}

// A hundred thousand poses in a 480-pixel plot: no more than two points a column, no dots, and
// the one stray value among them still reaches its row.
TEST(MotionPlot, ManyPosesKeepTheLowestAndHighestOfEachColumn) {
  PoseLines lines;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    // At 500 ms each this is over 200 poses to a column, so the stray 2300 is lost unless each
    // column keeps its extremes.
    lines.push_back(Pose(i == 61234 ? 2300 : 1600));
  }
  const MotionTimeline timeline(lines, kDefaultMs);
  const MotionPlot plot = DescribeMotion(timeline, PlotFrame{});
  const int columns = plot.area.right - plot.area.left + 1;
  const int spikeX = plot.TimeX(timeline[61234].atMs);
  for (const PlotCurve& curve : plot.curves) {
    ASSERT_EQ(curve.runs.size(), 1U);
    const std::vector<PlotPoint>& run = curve.runs[0];
    EXPECT_LE(run.size(), static_cast<std::size_t>(2 * columns));
    EXPECT_TRUE(curve.dots.empty());
    // The comparison lets neighbours share an x, as the lowest and highest of one column do.
    EXPECT_TRUE(
        std::is_sorted(run.begin(), run.end(), [](PlotPoint a, PlotPoint b) { return a.x < b.x; }));
    // The smallest y is the highest position, which has to be the stray pose.
    const auto top = std::min_element(run.begin(), run.end(),
                                      [](PlotPoint a, PlotPoint b) { return a.y < b.y; });
    EXPECT_EQ(top->x, spikeX);
    EXPECT_LT(top->y, run.front().y);
  }
}

TEST(MotionPlot, MarksAndClicksFindTheLinesByTime) {
  PoseLines lines{Pose(1600, "1000"), Pose(1700, "0"), Pose(1800, "1000"), Pose(1900, "2000")};
  const MotionTimeline timeline(lines, kDefaultMs);
  // Not const, because Mark sets the selected and playing positions in the plot itself.
  MotionPlot plot = DescribeMotion(timeline, PlotFrame{});
  EXPECT_EQ(plot.totalMs, 4000);

  plot.Mark(timeline, 2, 1000);
  EXPECT_EQ(plot.selectedX, plot.TimeX(2000));
  EXPECT_EQ(plot.playX, plot.TimeX(1000));
  plot.Mark(timeline, 4, std::nullopt);  // beyond the list
  EXPECT_EQ(plot.selectedX, std::nullopt);
  EXPECT_EQ(plot.playX, std::nullopt);

  EXPECT_EQ(plot.LineAt(timeline, plot.area.left), 0U);
  // Lines 0 and 1 share a moment: the first of them is reached.
  EXPECT_EQ(plot.LineAt(timeline, plot.TimeX(1000)), 0U);
  // A click between two moments finds the line at 2000 here, and from 3600 the one at 4000.
  EXPECT_EQ(plot.LineAt(timeline, plot.TimeX(1900)), 2U);
  EXPECT_EQ(plot.LineAt(timeline, plot.TimeX(3600)), 3U);
  // One pixel outside the area already finds no line, and neither does a click on an empty list.
  EXPECT_EQ(plot.LineAt(timeline, plot.area.right + 1), std::nullopt);
  EXPECT_EQ(plot.LineAt(timeline, plot.area.left - 1), std::nullopt);
  EXPECT_EQ(DescribeMotion(MotionTimeline(), PlotFrame{}).LineAt(MotionTimeline(), 100),
            std::nullopt);
}

TEST(MotionPlot, TimeTicksAreRoundSecondsAndTheTotal) {
  std::vector<std::string> walk(11, Pose(1600, "500"));  // 5.5 s
  const MotionPlot plot = PlotOf(walk);
  std::vector<std::string> texts;
  for (const PlotTick& tick : plot.timeTicks) {
    texts.push_back(tick.text);
  }
  // The tick for 5 is left out, being just half a second short of the total's own label.
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3", "4", "5.5 s"}));

  // A frame below the smallest is laid out as the smallest.
  PlotFrame tiny;
  tiny.width = 3;
  tiny.height = 2;
  const MotionPlot small = PlotOf(walk, tiny);
  EXPECT_EQ(small.width, kMinPlotWidth);
  EXPECT_GT(small.area.right, small.area.left);
  EXPECT_GT(small.area.bottom, small.area.top);
}

// Trailing zeros of the fraction go, but zeros inside it and in whole seconds stay: 2050 gives
// "2.05" and 600000000 gives "600000". The unit is not part of this text.
TEST(MotionPlot, SecondsTextShowsOnlyTheDecimalsItNeeds) {
  EXPECT_EQ(SecondsText(0), "0");
  EXPECT_EQ(SecondsText(1500), "1.5");
  EXPECT_EQ(SecondsText(2050), "2.05");
  EXPECT_EQ(SecondsText(7), "0.007");
  EXPECT_EQ(SecondsText(600000000), "600000");
}

// Each line's time stands over its highest dot where there is room, and no two touch.
TEST(MotionPlot, LineTimesStandOverTheirDotsWhereThereIsRoom) {
  const MotionPlot few =
      PlotOf({Pose(1600, "300"), "1700, 1800, 1600, 1600, 1600, 1600, 900,", Pose(1500)});
  ASSERT_EQ(few.lineTimes.size(), 3U);
  EXPECT_EQ(few.lineTimes[1].text, "900");
  EXPECT_EQ(few.lineTimes[2].text, std::to_string(kDefaultMs));
  // The label shows the line's own time, 900, but stands at its running moment, 300 + 900 = 1200.
  // It clears the highest joint of that line, the second at 1800.
  EXPECT_EQ(few.lineTimes[1].at.x, few.TimeX(1200));
  EXPECT_LT(few.lineTimes[1].at.y, few.PositionY(1800));

  std::vector<std::string> many;
  many.reserve(60);
  for (int i = 0; i < 60; ++i) {
    // Sixty poses across the plot lie only a few pixels apart, close enough for labels to collide
    // while the dots are still drawn.
    many.push_back(Pose(1600 + i, "100"));
  }
  const MotionPlot crowded = PlotOf(many);
  ASSERT_FALSE(crowded.curves[0].dots.empty());
  // At least two labels are needed, or the spacing loop below would compare nothing.
  ASSERT_GT(crowded.lineTimes.size(), 1U);
  EXPECT_LT(crowded.lineTimes.size(), many.size());
  for (std::size_t i = 1; i < crowded.lineTimes.size(); ++i) {
    EXPECT_GE(crowded.lineTimes[i].at.x - crowded.lineTimes[i - 1].at.x, 36);
  }
}

// Zoomed in time, the plot shows from its moment for its span: the curves cut at both edges at
// the positions a play passes there, dots only for the poses shown.
TEST(MotionPlot, AZoomShowsItsPartCutAtTheEdges) {
  PlotFrame frame;
  frame.fullRange = true;
  // Shows 750 to 1750 ms of a list that runs to 2000.
  frame.fromMs = 750;
  frame.spanMs = 1000;
  // 1000 at 0.5 s, 2000 at 1 s, 1000 at 1.5 s, 2000 at 2 s.
  const MotionPlot plot = PlotOf({Pose(1000), Pose(2000), Pose(1000), Pose(2000)}, frame);
  EXPECT_EQ(plot.fromMs, 750);
  EXPECT_EQ(plot.spanMs, 1000);
  EXPECT_EQ(plot.TimeX(750), plot.area.left);
  EXPECT_EQ(plot.TimeX(1750), plot.area.right);
  const std::vector<PlotPoint>& run = plot.curves[0].runs.at(0);
  // The two cut edges and the poses at 1000 and 1500 ms between them. Both edges fall halfway
  // through a move between 1000 and 2000, so both stand at 1500.
  ASSERT_EQ(run.size(), 4U);
  EXPECT_EQ(run.front(), (PlotPoint{plot.area.left, plot.PositionY(1500)}));
  EXPECT_EQ(run[1], (PlotPoint{plot.TimeX(1000), plot.PositionY(2000)}));
  EXPECT_EQ(run.back(), (PlotPoint{plot.area.right, plot.PositionY(1500)}));
  ASSERT_EQ(plot.curves[0].dots.size(), 2U);
  // A dot keeps its line's number in the whole list, not its place among the dots shown.
  EXPECT_EQ(plot.curves[0].dots[0].line, 1U);
  // The last tick names the end of the part shown, not the list's total of 2 s.
  EXPECT_EQ(plot.timeTicks.back().text, "1.75 s");
}

}  // namespace
}  // namespace tarvik
