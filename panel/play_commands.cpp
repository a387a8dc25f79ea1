// Playing the pose list on the robot, one pose each interval, with in-between poses on the way.

#include "panel/main.h"

#include <optional>

#include "base/error.h"
#include "link/frame.h"
#include "link/pose_steps.h"

namespace tarvik {

void TForm1::Play1Click() {
  if (playSchedule_.Active()) {
    StopPlay();
    return;
  }
  if (!PortUnit.PortConnected || ListBox1.Count() == 0) {
    return;
  }
  const int selected = ListBox1.ItemIndex();
  const PlaySchedule::Clock::time_point now = PlaySchedule::Clock::now();
  playSchedule_.Start(PlayConfig, selected < 0 ? 0 : selected, ListBox1.Count(), now);
  PlayTick(now);
}

void TForm1::Stop1Click() { StopPlay(); }

void TForm1::PlaySettings1Click() {
  if (const std::optional<PlaySettings> chosen = frontEnd_.AskPlaySettings(PlayConfig)) {
    PlayConfig = Bounded(*chosen);
  }
}

void TForm1::PlayTick(std::chrono::steady_clock::time_point now) {
  const std::optional<PlaySchedule::Clock::time_point> deadline = playSchedule_.Deadline();
  if (!deadline || now < *deadline) {
    return;
  }
  if (!PortUnit.PortConnected) {
    StopPlay();
    return;
  }
  const PlaySchedule::Move move = playSchedule_.Due();
  Pose target{};
  try {
    target = LinePose(move.line);
  } catch (const Error&) {
    StopPlay();
    throw;
  }
  const Pose pose = move.step == 0 ? target
                                   : InterpolatePose(playFrom_, target, move.step,
                                                     playSchedule_.Settings().steps);
  ShowPose(pose);
  if (move.step == 0) {
    playFrom_ = target;
    ListBox1.SetItemIndex(move.line);
  }
  const TPositionFrame frame = BuildFrame(pose, startLowerLimit_);
  if (PortUnit.FrameDiffers(frame)) {
    // Paced by the schedule: on a stalled line the newest pose replaces those still waiting.
    PortUnit.SendLatestFrame(frame);
  }
  playSchedule_.Advance(now);
}

}  // namespace tarvik
