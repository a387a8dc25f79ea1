// Playing the pose list on the robot: each line a move into its pose over the line's time, with
// in-between frames on the way when they are on.

#include "panel/main.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "link/frame.h"
#include "motion/joint_ranges.h"
#include "motion/motion_timing.h"

namespace tarvik {

void TForm1::Play1Click() {
  if (playSchedule_.Active()) {
    StopPlay();
    return;
  }
  const int selected = ListBox1.ItemIndex();
  StartPlay(selected < 0 ? 0 : selected);
}

void TForm1::PlayFromStart1Click() {
  StopPlay();
  StartPlay(0);
}

void TForm1::StartPlay(int firstLine) {
  if (!PortUnit.PortConnected || ListBox1.Count() == 0) {
    return;
  }
  softStart_.Stop();
  std::vector<int> timesMs;
  timesMs.reserve(static_cast<std::size_t>(ListBox1.Count()));
  for (const std::string_view line : ListBox1.Lines()) {
    timesMs.push_back(PoseTimeMs(line, PlayConfig));
  }
  int baud = 0;
  try {
    baud = StrToInt(ComboBox1.Text());
  } catch (const Error&) {
    // The port took it, so it is a number; anything else is timed as an unknown speed.
  }
  // No jump: the first move starts from where the sliders stand.
  playFrom_ = SliderPositions();
  playSchedule_.Start(PlayConfig, std::move(timesMs), firstLine, baud, PlaySchedule::Clock::now());
}

void TForm1::Stop1Click() {
  if (softStart_.Active()) {
    // The robot stays where the soft start left it, and the sliders show it there, so that the
    // send tick finds nothing new to send.
    if (const std::optional<Pose> sent = LastSentPose()) {
      ShowPose(*sent);
    }
  }
  StopPlay();
}

void TForm1::PlaySettings1Click() {
  const PlaySettingsQuestion question{PlayConfig, ListTimesOf(ListBox1.Lines())};
  if (const std::optional<PlaySettings> chosen = frontEnd_.AskPlaySettings(question)) {
    PlayConfig = Bounded(*chosen);
  }
}

void TForm1::PlayTick(std::chrono::steady_clock::time_point now) {
  if (softStart_.Active()) {
    SoftStartTick(now);
    return;
  }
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
    // A number beyond its slider's range plays as the range's end, in-between frames included.
    target = WithinRanges(LinePose(move.line), SliderRanges());
  } catch (const Error& error) {
    StopPlay();
    // The play reached the line by itself, so the message says which it was.
    const std::string named = "Line " + IntToStr(move.line + 1);
    const std::string text = error.what();
    throw Error(text.starts_with(named + " ") ? text : named + ": " + text);
  }
  const bool reached = move.frame == move.frames;
  const Pose pose = reached ? target
                            : MovePose(playFrom_, target, move.frame, move.frames,
                                       playSchedule_.Settings().easing);
  ShowPose(pose);
  if (reached) {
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

std::optional<std::chrono::milliseconds> TForm1::PlayWait(
    std::chrono::steady_clock::time_point now) const {
  const std::optional<std::chrono::steady_clock::time_point> deadline = PlayDeadline();
  if (!deadline) {
    return std::nullopt;
  }
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now),
                  std::chrono::milliseconds(0));
}

}  // namespace tarvik
