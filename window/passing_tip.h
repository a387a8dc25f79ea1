#pragma once
// A tooltip that comes by itself: a text beside a widget for a few seconds, then gone. Unlike
// QToolTip it outlasts the key release or mouse release of the action that brought it up, and it
// takes no room in the window: it floats beside it, as a tooltip does.

#include <QLabel>
#include <QTimer>

namespace tarvik::window {

class PassingTip : public QLabel {
 public:
  static constexpr int kShownMs = 10'000;

  explicit PassingTip(QWidget* window);

  // Beside `anchor`, to its right where the screen has room, else to its left; an empty text
  // hides the tip.
  void ShowBeside(QWidget* anchor, const QString& text);

 protected:
  // A click on the tip puts it away at once.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTimer hideTimer_;
};

}  // namespace tarvik::window
