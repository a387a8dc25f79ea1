#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace tarvik::window {

// A picture that reports double-clicks; a hidden one gets none.
class PictureLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnDoubleClick) {
      OnDoubleClick();
      return;
    }
    QLabel::mouseDoubleClickEvent(event);
  }
};

}  // namespace tarvik::window
