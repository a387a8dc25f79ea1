// The Robot window's drawing under Wine: the scene of one pose computed and drawn with GDI into a
// 400 x 300 bitmap, as the window paints before it copies to the screen, beside the Motion
// window's plot of a ten-line walk computed and drawn at the same size, timed in the same rounds.
// Prints one row of the bench's table.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "motion/motion_plot.h"
#include "motion/motion_timeline.h"
#include "motion/robot_body.h"
#include "motion/robot_scene.h"
#include "store/pose_lines.h"
#include "win32/motion_window.h"
#include "win32/robot_window.h"

namespace {

using tarvik::bench::Clock;
using tarvik::bench::MillisecondsSince;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kRounds = 51;

}  // namespace

int main() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ old = SelectObject(dc, bitmap);

  const tarvik::RobotBody body = tarvik::DefaultRobotBody();
  tarvik::PoseLines lines;
  for (int i = 0; i < 10; ++i) {
    const int knee = 1400 + (i * 37) % 500;
    lines.push_back("1600, " + std::to_string(knee) + ", 1500, 1700, " +
                    std::to_string(3200 - knee) + ", 1600,");
  }
  const tarvik::MotionTimeline timeline(lines, 500);
  tarvik::PlotFrame frame;
  frame.width = kWidth;
  frame.height = kHeight;

  std::vector<double> robot;
  std::vector<double> plot;
  std::size_t marks = 0;
  for (int r = 0; r < kRounds; ++r) {
    // A pose of its own each round, as a slider's move gives.
    tarvik::Pose pose = {1600, 1600, 1600, 1600, 1600, 1600};
    pose[static_cast<std::size_t>(r % 6)] = 1300 + (r * 97) % 600;
    Clock::time_point start = Clock::now();
    const tarvik::RobotScene scene = tarvik::DescribeRobot(body, pose, kWidth, kHeight);
    tarvik::win32::DrawRobotScene(dc, scene);
    GdiFlush();
    robot.push_back(MillisecondsSince(start));
    marks += scene.polygons.size() + scene.lines.size() + scene.circles.size();

    start = Clock::now();
    tarvik::win32::DrawMotionPlot(dc, tarvik::DescribeMotion(timeline, frame));
    GdiFlush();
    plot.push_back(MillisecondsSince(start));
  }

  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  const double drawn = tarvik::bench::Median(robot);
  const double reference = tarvik::bench::Median(plot);
  tarvik::bench::PrintRow(
      "Robot window's scene of one pose (" + std::to_string(marks / kRounds) +
          " marks) computed and drawn at 400 × 300 with GDI, Wine (median of " +
          std::to_string(kRounds) + ")",
      tarvik::bench::Format("%.3f ms", drawn),
      tarvik::bench::Format("%.3f ms the Motion plot of 10 lines at the same size", reference),
      tarvik::bench::Ratio(drawn, reference), "< 1 ms", drawn < 1);
  return 0;
}
