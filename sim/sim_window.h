#pragma once
// The simulator's window: the robot drawn in its last pose, the six numbers, the counters and the
// last few frames as text.

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sim/frame_decoder.h"
#include "sim/robot_view.h"

namespace tarvik::sim {

class SimWindow : public QWidget {
 public:
  static constexpr std::size_t kRecentFrames = 10;

  // Each joint is labelled with its number, its place on the body and the name calibration gave
  // it, where it has one (JointNamesIn).
  // The robot is drawn with `body`, the controller's (RobotBodyIn).
  explicit SimWindow(const std::array<std::optional<std::string>, kJointCount>& names = {},
                     const RobotBody& body = DefaultRobotBody(), QWidget* parent = nullptr);

  // Frames arrive in bursts when the controller catches up; the window is brought up to date
  // once per burst, from the event loop, however many frames it held.
  void AddFrames(const std::vector<DecodedFrame>& frames, std::uint64_t badBytes);
  void SetLinkText(const QString& text);
  void SetPaused(bool paused);

  // Brings the labels and the drawing up to date now instead of at the next turn of the loop.
  void Refresh();

 private:
  void ScheduleRefresh();
  void UpdateRate();

  RobotView* view_;
  std::array<QLabel*, kJointCount> positionLabels_{};
  QLabel* frameCountLabel_;
  QLabel* rateLabel_;
  QLabel* badBytesLabel_;
  QLabel* recentLabel_;
  QLabel* linkLabel_;
  QLabel* pausedLabel_;

  std::deque<DecodedFrame> recent_;  // newest first, as shown: where the eye lands
  std::uint64_t frameCount_ = 0;
  std::uint64_t badBytes_ = 0;
  QTimer refreshTimer_;
  QTimer rateTimer_;
  QElapsedTimer rateClock_;
  std::uint64_t frameCountAtLastRate_ = 0;
};

}  // namespace tarvik::sim
