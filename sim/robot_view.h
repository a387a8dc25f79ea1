#pragma once
// The robot seen from the front: a hip bar and two legs of three joints each (thigh at the hip,
// knee, shin at the ankle), each joint turned from straight by its position.

#include <QWidget>

#include "link/frame.h"

namespace tarvik::sim {

// Position 1600 is straight; every 1200 away from it is a quarter turn, so the default range
// 400..2800 spans -90..+90 degrees. Positions outside it turn further, without a stop. A larger
// position turns a joint of the robot's right leg counter-clockwise as drawn and one of its left
// leg clockwise: the legs are mirror images, as their servos are numbered.
inline constexpr int kStraightPosition = 1600;
inline constexpr double kDegreesPerPosition = 90.0 / 1200.0;

constexpr double JointAngleDegrees(int position) {
  return (position - kStraightPosition) * kDegreesPerPosition;
}

class RobotView : public QWidget {
 public:
  explicit RobotView(QWidget* parent = nullptr);

  void SetPositions(const Pose& positions);
  [[nodiscard]] const Pose& Positions() const { return positions_; }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Pose positions_{kStraightPosition, kStraightPosition, kStraightPosition,
                  kStraightPosition, kStraightPosition, kStraightPosition};
};

}  // namespace tarvik::sim
