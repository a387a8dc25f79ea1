#pragma once
// The virtual robot's drawing: the robot's scene (motion/robot_scene.h), front and side views,
// as the controller's Robot window and tarvik-cli robot draw it, for the body of the folder the
// virtual robot serves.

#include <QWidget>

#include "link/frame.h"
#include "motion/robot_body.h"

namespace tarvik::sim {

class RobotView : public QWidget {
 public:
  // Standing straight until the first pose comes.
  explicit RobotView(const RobotBody& body = DefaultRobotBody(), QWidget* parent = nullptr);

  void SetPositions(const Pose& positions);
  [[nodiscard]] const Pose& Positions() const { return positions_; }
  [[nodiscard]] const RobotBody& Body() const { return body_; }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RobotBody body_;
  Pose positions_{};
};

}  // namespace tarvik::sim
