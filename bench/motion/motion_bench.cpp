// What the windows describe before they draw: the Motion plot of a 10 000-line walk at 400 x 300,
// beside the robot's scene of one pose at 400 x 300 (aim: under 1 ms, so the Robot window
// follows a play) and the balance of one pose alone (what tarvik-cli check pays a line); the
// Motion window's tipping marks of a million lines beside the plot of them.

#include <benchmark/benchmark.h>

#include <string>

#include "motion/motion_plot.h"
#include "motion/motion_timeline.h"
#include "motion/robot_body.h"
#include "motion/robot_scene.h"
#include "store/pose_lines.h"

namespace {

constexpr int kWalkLines = 10'000;

tarvik::Pose StepPose(int i) {
  const int swing = (i * 37) % 400 - 200;
  return {1600 + swing,     1600 - swing, 1600 + swing / 4,
          1600 + swing / 4, 1600 + swing, 1600 - swing};
}

void MotionPlotOfAWalk(benchmark::State& state) {
  tarvik::PoseLines lines;
  for (int i = 0; i < kWalkLines; ++i) {
    const tarvik::Pose p = StepPose(i);
    std::string line;
    for (const int position : p) {
      line += std::to_string(position) + ", ";
    }
    lines.push_back(line);
  }
  const tarvik::MotionTimeline timeline(lines, 500);
  tarvik::PlotFrame frame;
  frame.width = 400;
  frame.height = 300;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(tarvik::DescribeMotion(timeline, frame));
  }
}
BENCHMARK(MotionPlotOfAWalk)->Name("BM_MotionPlotOfAWalk")->Unit(benchmark::kMicrosecond);

// The Motion window's marks of a million-line list: a walk that repeats its poses, as the
// window's own bench lays out, and a million different poses, none of which tips.
void TippingMarks(benchmark::State& state) {
  const bool walk = state.range(0) == 0;
  tarvik::PoseLines lines;
  for (int i = 0; i < 1'000'000; ++i) {
    const int knee = 1400 + (i * 37) % 500;
    const tarvik::Pose p = walk ? tarvik::Pose{1600, knee, 1500, 1700, 3200 - knee, 1600}
                                : tarvik::Pose{1600 + i % 97, 1600 - i % 89, 1600,
                                               1600,          1600 + i % 83, 1600 - i % 101};
    std::string line;
    for (const int position : p) {
      line += std::to_string(position) + ", ";
    }
    lines.push_back(line);
  }
  const tarvik::MotionTimeline timeline(lines, 500);
  tarvik::PlotFrame frame;
  frame.width = 560;
  frame.height = 320;
  tarvik::MotionPlot plot = tarvik::DescribeMotion(timeline, frame);
  const tarvik::RobotBody body = tarvik::DefaultRobotBody();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    tarvik::MarkTipping(plot, timeline, body);
    benchmark::DoNotOptimize(plot.tipping);
  }
}
// 0: the walk, 1: a million different poses.
BENCHMARK(TippingMarks)->Name("BM_TippingMarks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void MotionPlotOfAMillion(benchmark::State& state) {
  tarvik::PoseLines lines;
  for (int i = 0; i < 1'000'000; ++i) {
    const int knee = 1400 + (i * 37) % 500;
    lines.push_back("1600, " + std::to_string(knee) + ", 1500, 1700, " +
                    std::to_string(3200 - knee) + ", 1600,");
  }
  const tarvik::MotionTimeline timeline(lines, 500);
  tarvik::PlotFrame frame;
  frame.width = 560;
  frame.height = 320;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(tarvik::DescribeMotion(timeline, frame));
  }
}
BENCHMARK(MotionPlotOfAMillion)->Name("BM_MotionPlotOfAMillion")->Unit(benchmark::kMillisecond);

void RobotSceneOfOnePose(benchmark::State& state) {
  const tarvik::RobotBody body = tarvik::DefaultRobotBody();
  int i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(tarvik::DescribeRobot(body, StepPose(i++), 400, 300));
  }
}
BENCHMARK(RobotSceneOfOnePose)->Name("BM_RobotSceneOfOnePose")->Unit(benchmark::kMicrosecond);

void BalanceOfOnePose(benchmark::State& state) {
  const tarvik::RobotBody body = tarvik::DefaultRobotBody();
  int i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(tarvik::BalanceOf(body, StepPose(i++)));
  }
}
BENCHMARK(BalanceOfOnePose)->Name("BM_BalanceOfOnePose")->Unit(benchmark::kMicrosecond);

}  // namespace
