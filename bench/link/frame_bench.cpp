// What the send timer pays on every tick: building the frame and asking the send rule.

#include <benchmark/benchmark.h>

#include "link/frame.h"
#include "link/port_unit.h"

namespace tarvik {
namespace {

Pose PoseAt(int step) { return {400 + step % 2400, 1428, 1414, 1407, 2070, 2800 - step % 2400}; }

void BM_BuildFrame(benchmark::State& state) {
  int step = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(BuildFrame(PoseAt(step++), 400));
  }
}
BENCHMARK(BM_BuildFrame);

// Arg 0: the pose is unchanged, all twelve bytes compared; arg 1: it differs in the first joint.
void BM_FrameDiffers(benchmark::State& state) {
  PortUnit unit{std::filesystem::path()};
  const TPositionFrame last = BuildFrame(PoseAt(0), 400);
  unit.SendFrame(last);
  const TPositionFrame frame = BuildFrame(PoseAt(static_cast<int>(state.range(0))), 400);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(unit.FrameDiffers(frame));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameDiffers)->Arg(0)->Arg(1);

void BM_BuildFrameAndFrameDiffers(benchmark::State& state) {
  PortUnit unit{std::filesystem::path()};
  unit.SendFrame(BuildFrame(PoseAt(0), 400));
  int step = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // Most ticks see an unchanged pose.
    const TPositionFrame frame = BuildFrame(PoseAt((step++ / 16) % 2), 400);
    benchmark::DoNotOptimize(unit.FrameDiffers(frame));
  }
}
BENCHMARK(BM_BuildFrameAndFrameDiffers);

}  // namespace
}  // namespace tarvik
