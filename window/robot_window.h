#pragma once
// The "Robot" window: the panel's robot in the pose shown (panel/robot_view.h) drawn with
// QPainter. It keeps no state of its own beyond the scene it last drew; its place and whether it
// is open go to the panel, which keeps them in "config.txt".

#include <QWidget>

#include "panel/robot_view.h"

class QPainter;

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::window {

// The scene's polygons, lines, circles and texts, in that order, on whatever `painter` paints.
void DrawRobotScene(QPainter& painter, const RobotScene& scene);

class RobotWindow : public QWidget {
 public:
  // The window stands beside `beside` unless the panel knows its place.
  RobotWindow(TForm1& form, QWidget* beside);

  // Shows the window, the first time at its place; raised and active unless `activate` is false,
  // as at start, which shows again a window left open.
  void Open(bool activate = true);
  // Redraws when what the scene shows has changed; the main window calls it after every refresh.
  void Follow();
  // The scene as last drawn, for the tests.
  [[nodiscard]] const RobotScene& LastScene() const { return view_.Last(); }
  [[nodiscard]] const Pose& LastPose() const { return view_.LastPose(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void KeepPlace();

  TForm1& form_;
  QWidget* beside_;
  RobotView view_;
  bool placed_ = false;
};

}  // namespace tarvik::window
