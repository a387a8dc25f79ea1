#include "window/motion_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

#include "motion/top_speed.h"
#include "panel/main.h"
#include "window/ansi_text.h"
#include "window/look.h"
#include "window/side_window.h"

namespace tarvik::window {
namespace {

QColor ColourOf(PlotColour colour) { return {colour.red, colour.green, colour.blue}; }

}  // namespace

MotionWindow::MotionWindow(TForm1& form, std::function<void(const std::function<void()>&)> run,
                           QWidget* beside)
    : QWidget(beside, Qt::Window), form_(form), run_(std::move(run)), beside_(beside), view_(form) {
  setObjectName(QStringLiteral("MotionForm"));
  setWindowTitle(QStringLiteral("Motion"));
  setMinimumSize(kMinPlotWidth, kMinPlotHeight);
  setFont(UiFont());
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // The menu's keys work here too, as they do everywhere in the main window.
  addActions(beside->findChildren<QAction*>());
  playTimer_.setInterval(kPlayRedrawMs);
  connect(&playTimer_, &QTimer::timeout, this, &MotionWindow::Follow);
}

void MotionWindow::Open(bool activate) {
  if (!placed_) {
    PlaceSideWindow(*this, *beside_, form_.MotionPlace,
                    {kMotionWindowWidth, kMotionWindowHeight, kMinPlotWidth, kMinPlotHeight});
    placed_ = true;
  }
  show();
  if (activate) {
    raise();
    activateWindow();
  }
  form_.MotionOpen = true;
  KeepPlace();
}

void MotionWindow::Follow() {
  if (form_.Playing() && isVisible()) {
    // Starting an active timer begins its interval anew, so calls closer together than the
    // interval would keep it from ever firing.
    if (!playTimer_.isActive()) {
      playTimer_.start();
    }
  } else {
    playTimer_.stop();
  }
  if (isVisible() && view_.Stale(width(), height())) {
    update();
  }
}

void MotionWindow::KeepPlace() {
  if (placed_ && isVisible()) {
    form_.MotionPlace = PlaceOf(*this);
  }
}

void MotionWindow::closeEvent(QCloseEvent* event) {
  // Closed by the user, it stays closed at the next start.
  form_.MotionOpen = false;
  QWidget::closeEvent(event);
}

void MotionWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPlace();
}

void MotionWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepPlace();
}

void MotionWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  run_([this, at, shift] { view_.Press(at.x(), at.y(), shift); });
  update();
}

void MotionWindow::keyPressEvent(QKeyEvent* event) {
  // Left and Right step the time cursor from pose to pose.
  const int key = event->key();
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
    run_([this, key] { view_.StepCursor(key == Qt::Key_Right ? 1 : -1); });
    update();
    return;
  }
  // Ctrl+plus and Ctrl+minus zoom in time about the plot's middle.
  if (event->modifiers() == Qt::ControlModifier &&
      (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)) {
    const int middle = (view_.Last().area.left + view_.Last().area.right) / 2;
    run_([this, key, middle] { view_.Zoom(key == Qt::Key_Minus ? -1 : 1, middle); });
    update();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MotionWindow::wheelEvent(QWheelEvent* event) {
  // The wheel zooms in time about the moment under the pointer, a notch a step.
  const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (steps != 0) {
    const int x = event->position().toPoint().x();
    run_([this, steps, x] { view_.Zoom(steps, x); });
    update();
  }
  event->accept();
}

void MotionWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!view_.Dragging() || (event->buttons() & Qt::LeftButton) == 0) {
    // Over a pose: its line and time, which the plot shows on the dot only where there is room.
    const QPoint at = event->position().toPoint();
    if (const std::optional<std::string> tip = view_.HoverText(at.x(), at.y())) {
      QToolTip::showText(event->globalPosition().toPoint(), QString::fromStdString(*tip), this);
    } else {
      QToolTip::hideText();
    }
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  run_([this, at] { view_.DragTo(at.x(), at.y()); });
  update();
}

void MotionWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !view_.Dragging()) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  run_([this] { view_.Release(); });
  update();
}

void MotionWindow::paintEvent(QPaintEvent* /*event*/) {
  const MotionPlot& plot = view_.Plot(width(), height());
  const PlotArea& area = plot.area;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);

  painter.setPen(QColor(0xe0, 0xe0, 0xe0));
  for (const PlotTick& tick : plot.positionTicks) {
    painter.drawLine(area.left, tick.at, area.right, tick.at);
  }
  for (const PlotTick& tick : plot.timeTicks) {
    painter.drawLine(tick.at, area.top, tick.at, area.bottom);
  }
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area.left, area.top, area.right - area.left, area.bottom - area.top);

  painter.setPen(QColor(0x40, 0x40, 0x40));
  const QFontMetrics metrics(font());
  for (const PlotTick& tick : plot.positionTicks) {
    const QString text = QString::fromStdString(tick.text);
    painter.drawText(area.left - 4 - metrics.horizontalAdvance(text),
                     tick.at + metrics.ascent() / 2 - 1, text);
  }
  for (std::size_t i = 0; i < plot.timeTicks.size(); ++i) {
    const PlotTick& tick = plot.timeTicks[i];
    const QString text = QString::fromStdString(tick.text);
    const int textWidth = metrics.horizontalAdvance(text);
    // The total's text ends at its tick, the others are centred on theirs.
    const bool last = i + 1 == plot.timeTicks.size() && i > 0;
    painter.drawText(last ? tick.at - textWidth : tick.at - textWidth / 2,
                     area.bottom + 4 + metrics.ascent(), text);
  }

  if (!plot.gaps.empty()) {
    painter.setPen(QPen(QColor(0xd0, 0, 0), 1, Qt::DashLine));
    for (const int x : plot.gaps) {
      painter.drawLine(x, area.top, x, area.bottom);
    }
  }
  if (const std::optional<std::pair<int, int>> range = view_.RangeColumns()) {
    // The range's columns and a few either side, so a range of one line shows too.
    painter.fillRect(range->first - 3, area.top, range->second - range->first + 7,
                     area.bottom - area.top + 1, QColor(0xff, 0xc8, 0x40, 0x50));
  }
  if (plot.selectedX) {
    painter.fillRect(*plot.selectedX - 1, area.top, 3, area.bottom - area.top + 1,
                     QColor(0x33, 0x99, 0xff, 0x60));
  }

  for (const std::size_t k : plot.drawOrder) {
    const PlotCurve& curve = plot.curves[k];
    const QColor colour = ColourOf(curve.colour);
    // Poses far apart get smooth lines, a curve of a point or two in every column plain ones;
    // both with the one-pixel pen, which the raster engine strokes pixel by pixel, where a wider
    // pen is outlined and filled as one shape whose cost grows with every crossing of a jagged
    // curve.
    const bool sparse = !curve.dots.empty();
    painter.setRenderHint(QPainter::Antialiasing, sparse);
    painter.setPen(QPen(colour, 1));
    for (const std::vector<PlotPoint>& run : curve.runs) {
      QPolygon line;
      line.reserve(static_cast<qsizetype>(run.size()));
      for (const PlotPoint& point : run) {
        line.append(QPoint(point.x, point.y));
      }
      if (line.size() == 1) {
        painter.drawPoint(line.first());
      } else {
        painter.drawPolyline(line);
      }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const PlotPoint& dot : curve.dots) {
      painter.drawEllipse(QPointF(dot.x, dot.y), 2.5, 2.5);
    }
    painter.setBrush(Qt::NoBrush);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A pose that tips over: a red notch at the top edge, over its column and the curves.
  for (const int x : plot.tipping) {
    painter.fillRect(x - 1, area.top, 3, 6, QColor(0xd0, 0, 0));
  }
  // A move faster than a joint's top speed: an orange notch at the bottom edge, and the moves
  // named from the top of the curves down, as many as fit in half their height.
  for (const int x : plot.tooFast) {
    painter.fillRect(x - 1, area.bottom - 5, 3, 6, QColor(0xe0, 0x70, 0));
  }
  painter.setPen(QColor(0xb0, 0x50, 0));
  int noteY = area.top + 8 + metrics.ascent();
  for (const std::string& note :
       SpeedNoteRows(plot, (area.bottom - area.top) / 2 / metrics.height())) {
    painter.drawText(area.left + 4, noteY, FromAnsi(note));
    noteY += metrics.height();
  }
  if (plot.playX) {
    painter.setPen(QPen(QColor(0, 0x90, 0), 2));
    painter.drawLine(*plot.playX, area.top, *plot.playX, area.bottom);
  }
  if (const std::optional<int> cursor = view_.CursorX()) {
    painter.setPen(QPen(QColor(0xd0, 0x60, 0), 1));
    painter.drawLine(*cursor, area.top, *cursor, area.bottom + 4);
  }

  if (!plot.lineTimes.empty()) {
    // Four fifths of the window's face, which is set in pixels or in points.
    QFont small = font();
    if (small.pixelSize() > 0) {
      small.setPixelSize(std::max(1, small.pixelSize() * 4 / 5));
    } else {
      small.setPointSizeF(small.pointSizeF() * 0.8);
    }
    painter.setFont(small);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    const QFontMetrics smallMetrics(small);
    for (const PlotLabel& time : plot.lineTimes) {
      const QString text = QString::fromStdString(time.text);
      painter.drawText(time.at.x - smallMetrics.horizontalAdvance(text) / 2, time.at.y, text);
    }
    painter.setFont(font());
  }

  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const PlotPoint at = plot.legend[k];
    // A hidden joint's swatch is an outline and its name grey: a click shows it again.
    if (plot.hidden[k]) {
      painter.setPen(ColourOf(plot.curves[k].colour));
      painter.drawRect(at.x, at.y - 4, 11, 7);
      painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    } else {
      painter.fillRect(at.x, at.y - 4, 12, 8, ColourOf(plot.curves[k].colour));
      painter.setPen(Qt::black);
    }
    painter.drawText(at.x + 16, at.y + metrics.ascent() / 2 - 1, FromAnsi(plot.curves[k].name));
  }
  if (!plot.note.empty()) {
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                     Qt::AlignCenter, QString::fromStdString(plot.note));
  }
  if (const std::optional<DragTip> tip = view_.Tip()) {
    // What the drag changes, beside the pose and inside the window.
    const QString text = FromAnsi(tip->text);
    QRect box(0, 0, metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    box.moveBottomLeft(QPoint(tip->at.x + 10, tip->at.y - 8));
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, width() - box.width())));
    box.moveTop(std::clamp(box.top(), 0, std::max(0, height() - box.height())));
    painter.fillRect(box, QColor(0xff, 0xff, 0xe1));
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

}  // namespace tarvik::window
