/*
 * Sizes a label to its text, places it next to a widget within that widget's screen, and hides it
 * when a single-shot timer runs out. Each new text reuses the label and restarts the timer. An
 * empty text or a click stops the timer as well as hiding the label.
 */
#include "window/passing_tip.h"

#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace tarvik::window {
namespace {

// Long texts wrap at this width, as a tooltip of several lines would.
constexpr int kWidest = 360;
constexpr int kGap = 4;

}  // namespace

PassingTip::PassingTip(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("PassingTip"));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setFont(QToolTip::font());
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  hideTimer_.setSingleShot(true);
  hideTimer_.setInterval(kShownMs);
  connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void PassingTip::ShowBeside(QWidget* anchor, const QString& text) {
  if (text.isEmpty()) {
    hideTimer_.stop();
    hide();
    return;
  }
  setText(text);
  // Unwrapped, the size hint gives the text's natural width; wrapping must be back on before the
  // height is computed.
  setWordWrap(false);
  const int width = std::min(sizeHint().width(), kWidest);
  setWordWrap(true);
  resize(width, heightForWidth(width));

  const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
  QPoint place(topLeft.x() + anchor->width() + kGap, topLeft.y());
  if (const QScreen* screen = anchor->screen(); screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // Anchor at x 1800, 100 wide, tip 200 wide, right edge 1919: 1904 + 200 is too far, so x
    // becomes 1800 - 4 - 200 = 1596.
    if (place.x() + this->width() > area.right()) {
      place.setX(topLeft.x() - kGap - this->width());
    }
    // The inner max keeps the upper bound from dropping below the lower, which std::clamp
    // requires, when the tip is larger than the area.
    place.setX(
        std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - this->width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(place);
  show();
  hideTimer_.start();
}

void PassingTip::mousePressEvent(QMouseEvent* event) {
  hideTimer_.stop();
  hide();
  event->accept();
}

}  // namespace tarvik::window
