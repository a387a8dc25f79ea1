// Connection, sending modes and replay: getting the panel's pose to the robot.

#include "panel/main.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "link/frame.h"
#include "store/pose_line.h"

namespace tarvik {

// Port and speed are locked while connected: the port was opened with them, and LineBaud still
// reads the speed box to time the soft start.
void TForm1::ShowConnected(bool connected) {
  Edit7.SetEnabled(!connected);
  ComboBox1.SetEnabled(!connected);
  Image1.SetVisible(!connected);
  Image2.SetVisible(connected);
}

void TForm1::Button4Click() {
  // Opening again would fail on the exclusively held port and lose the connection.
  if (PortUnit.PortConnected) {
    return;
  }
  PortUnit.PortConnected = PortUnit.OpenPort(Edit7.Text(), ComboBox1.Text());
  if (PortUnit.PortConnected) {
    ShowConnected(true);
    // Comes last because StartSoftStart sends its first frame at once and needs the open port.
    if (CurrentBody().softStart) {
      StartSoftStart();
    }
  }
}

// A soft start still active after this is ended by SoftStartTick, which checks PortConnected when
// its next frame is due.
void TForm1::Button5Click() {
  StopPlay();
  PortUnit.ClosePort();
  PortUnit.PortConnected = false;
  ShowConnected(false);
}

// Once Button5Click has cleared PortConnected, further calls return nothing, so one lost device
// gives one message.
std::optional<std::string> TForm1::LetGoOfLostPort() {
  if (ending_ || !PortUnit.PortConnected || !PortUnit.DeviceGone()) {
    return std::nullopt;
  }
  const std::string name = Edit7.Text();
  Dispatch([this] { Button5Click(); });
  return "port '" + name + "' went away: plug the device in again and connect";
}

// The buttons also hold the mode for the exit: SettingsToStore writes AutoMode 1 when SpeedButton1
// is disabled, so its state and the timer's must change together.
void TForm1::EnterAutoMode() {
  SpeedButton2.SetEnabled(true);
  SpeedButton1.SetEnabled(false);
  SpeedButton3.SetEnabled(false);
  SpeedButton4.SetEnabled(false);
  Timer1.SetEnabled(true);
}

void TForm1::EnterStepMode() {
  SpeedButton2.SetEnabled(false);
  SpeedButton1.SetEnabled(true);
  SpeedButton3.SetEnabled(true);
  SpeedButton4.SetEnabled(true);
  Timer1.SetEnabled(false);
}

void TForm1::SpeedButton1Click() { EnterAutoMode(); }

void TForm1::SpeedButton2Click() { EnterStepMode(); }

JointRanges TForm1::SliderRanges() const {
  JointRanges ranges;
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    ranges[i] = JointRange{joints_[i].TrackBar.Min(), joints_[i].TrackBar.Max()};
  }
  return ranges;
}

Pose TForm1::SliderPositions() const {
  Pose positions{};
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    positions[i] = joints_[i].TrackBar.Position();
  }
  return positions;
}

void TForm1::SendSliders() {
  if (!PortUnit.PortConnected) {
    return;
  }
  // Uses the lower limit kept at start, not the text in Edit15; LastSentPose reads the sent frame
  // back with that same limit.
  const TPositionFrame frame = BuildFrame(SliderPositions(), startLowerLimit_);
  // With the sliders at rest, the timer's ticks put no repeated frames on the line.
  if (PortUnit.FrameDiffers(frame)) {
    PortUnit.SendFrame(frame);
  }
}

void TForm1::Timer1Timer() {
  // A play sends its own frames, and the soft start is on its way to the sliders' pose: a frame
  // of the sliders between theirs would be a jump.
  if (playSchedule_.Active() || softStart_.Active()) {
    return;
  }
  SendSliders();
}

// The sum means nothing by itself; SendTick compares it before and after a tick to learn whether
// anything shown has changed.
unsigned long long TForm1::Changes() const {
  unsigned long long changes = captionChanges_;
  for (const Control* control : controls_) {
    changes += control->Changes();
  }
  return changes;
}

bool TForm1::SendTick() {
  const unsigned long long before = Changes();
  Dispatch([this] { Timer1.Tick(); });
  return ending_ || Changes() != before;
}

void TForm1::SpeedButton4Click() {
  // The user asks for the sliders' pose now, so the gradual move to it is given up; its later
  // frames would pull the robot back.
  softStart_.Stop();
  SendSliders();
}

void TForm1::SpeedButton3Click() {
  if (!PortUnit.PortConnected) {
    return;
  }
  softStart_.Stop();
  const int selected = ListBox1.ItemIndex();
  if (selected < 0) {
    SendSliders();
    return;
  }
  // LinePose throws on a short line before the sliders move or a frame is sent.
  const Pose pose = LinePose(selected);
  const TPositionFrame frame = BuildFrame(pose, startLowerLimit_);
  // Returning here also leaves the sliders where they are, even if they stand at another pose than
  // the line.
  if (!PortUnit.FrameDiffers(frame)) {
    return;
  }
  ShowPose(pose);
  PortUnit.SendFrame(frame);
}

Pose TForm1::LinePose(int index) const {
  const std::vector<int> values = ParsePoseLine(ListBox1.Line(index));
  if (values.size() < static_cast<std::size_t>(kJointCount)) {
    throw Error("Line " + IntToStr(index + 1) + " holds " +
                IntToStr(static_cast<long long>(values.size())) +
                (values.size() == 1 ? " position" : " positions") + "; a pose needs " +
                IntToStr(kJointCount));
  }
  Pose pose{};
  for (std::size_t i = 0; i < pose.size(); ++i) {
    pose[i] = values[i];
  }
  return pose;
}

void TForm1::ShowPose(const Pose& pose) {
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].TrackBar.SetPosition(pose[i]);
    joints_[i].Value.SetText(IntToStr(pose[i]));
  }
}

}  // namespace tarvik
