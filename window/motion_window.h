#pragma once
// The "Motion" window: the panel's plot of the pose list (panel/motion_view.h) drawn with
// QPainter. It keeps no state of its own beyond the plot it last drew; a click on a pose selects
// that line through the panel, and its place goes to the panel, which keeps it in "config.txt".

#include <QTimer>
#include <QWidget>

#include <functional>

#include "panel/motion_view.h"

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::window {

class MotionWindow : public QWidget {
 public:
  // `run` is the main window's way of running a command under the panel's dispatcher, with a
  // refresh after it. The window stands beside `beside` unless the panel knows its place.
  MotionWindow(TForm1& form, std::function<void(const std::function<void()>&)> run,
               QWidget* beside);

  // Shows the window, the first time at its place; raised and active unless `activate` is false,
  // as at start, which shows again a window left open.
  void Open(bool activate = true);
  // Redraws when what the plot shows has changed; the main window calls it after every refresh.
  // While a play is under way it also follows the play by itself.
  void Follow();
  // The plot as last drawn, for the tests to click where a pose is.
  [[nodiscard]] const MotionPlot& LastPlot() const { return view_.Last(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void KeepPlace();

  TForm1& form_;
  std::function<void(const std::function<void()>&)> run_;
  QWidget* beside_;
  MotionView view_;
  bool placed_ = false;
  // While a play is under way, its moment moves on between the panel's refreshes.
  QTimer playTimer_;
  static constexpr int kPlayRedrawMs = 40;
};

}  // namespace tarvik::window
