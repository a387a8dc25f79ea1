// Soft start: after Connect, the robot moves from the pose last sent to it to the sliders' pose
// at no joint's more than top speed, rather than jumping there with the first frame.

#include "panel/main.h"

#include <array>
#include <chrono>
#include <string>

#include "base/decimal.h"
#include "base/error.h"
#include "link/frame.h"
#include "motion/robot_body_settings.h"
#include "motion/soft_start.h"

namespace tarvik {

int TForm1::LineBaud() const { return TryStrToInt(ComboBox1.Text()).value_or(0); }

std::optional<Pose> TForm1::LastSentPose() const {
  if (const std::optional<Pose> sent = tarvik::LastSentPose(PortUnit, startLowerLimit_)) {
    return sent;
  }
  return keptLastSent_;
}

void TForm1::StartSoftStart() {
  softFrom_ = LastSentPose().value_or(StraightPose(Settings));
  softTo_ = SliderPositions();
  // Sent even when it was the last frame of this run: the line is new, and the robot may have
  // been switched off and on meanwhile.
  PortUnit.SendFrame(BuildFrame(softFrom_, startLowerLimit_));
  PlaySettings settings;
  settings.inBetween = true;
  settings.easing = kSoftStartEasing;
  // A play of one line, so that its frames are timed as every play's are.
  softStart_.Start(settings, {SoftStartMs(CurrentBody(), softFrom_, softTo_)}, 0, LineBaud(),
                   PlaySchedule::Clock::now());
}

void TForm1::SoftStartTick(std::chrono::steady_clock::time_point now) {
  const std::optional<PlaySchedule::Clock::time_point> deadline = softStart_.Deadline();
  if (!deadline || now < *deadline) {
    return;
  }
  if (!PortUnit.PortConnected) {
    softStart_.Stop();
    return;
  }
  const PlaySchedule::Move move = softStart_.Due();
  const Pose pose = move.frame == move.frames
                        ? softTo_
                        : MovePose(softFrom_, softTo_, move.frame, move.frames, kSoftStartEasing);
  const TPositionFrame frame = BuildFrame(pose, startLowerLimit_);
  if (PortUnit.FrameDiffers(frame)) {
    PortUnit.SendLatestFrame(frame);
  }
  softStart_.Advance(now);
}

}  // namespace tarvik
