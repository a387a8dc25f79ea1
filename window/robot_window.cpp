/*
 * Draws the robot scene and runs the window that shows it. Painting asks the view for a scene of
 * the window's current size and hands it to the drawing function, while a refresh only schedules a
 * repaint when the view calls its scene stale. Place and open state are written to the panel's
 * form as they change, so the form must outlive the window.
 */
#include "window/robot_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "panel/main.h"
#include "window/look.h"
#include "window/side_window.h"

namespace tarvik::window {
namespace {

QColor ColourOf(PlotColour colour) { return {colour.red, colour.green, colour.blue}; }

QPoint PointOf(PlotPoint point) { return {point.x, point.y}; }

}  // namespace

void DrawRobotScene(QPainter& painter, const RobotScene& scene) {
  // The window is marked as painting itself opaquely, so Qt erases nothing beforehand and this
  // fill has to cover the whole area.
  painter.fillRect(0, 0, scene.width, scene.height, Qt::white);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Smoothed strokes through the pixels' middles, so that a thin one stays crisp.
  painter.translate(0.5, 0.5);
  QPolygon outline;
  for (const ScenePolygon& polygon : scene.polygons) {
    // The outline is reused; without clearing, a polygon would also contain the points of those
    // before it.
    outline.clear();
    for (const PlotPoint& point : polygon.points) {
      outline.append(PointOf(point));
    }
    painter.setPen(ColourOf(polygon.outline));
    painter.setBrush(ColourOf(polygon.fill));
    painter.drawPolygon(outline);
  }
  painter.setBrush(Qt::NoBrush);
  for (const SceneLine& line : scene.lines) {
    painter.setPen(QPen(ColourOf(line.colour), line.width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(PointOf(line.from), PointOf(line.to));
  }
  for (const SceneCircle& circle : scene.circles) {
    // Setting a plain colour also brings the pen back to a solid width of 1 after the lines' own
    // widths.
    painter.setPen(ColourOf(circle.outline));
    painter.setBrush(ColourOf(circle.fill));
    painter.drawEllipse(PointOf(circle.centre), circle.radius, circle.radius);
  }
  // Drops the half-pixel shift, so texts are placed at whole pixels.
  painter.restore();
  // With an ascent of 11 and a descent of 3, the baseline goes 4 pixels below the text's point.
  const QFontMetrics metrics(painter.font());
  // On its middle line: the baseline half the letters' height below it.
  const int down = (metrics.ascent() - metrics.descent()) / 2;
  for (const SceneText& text : scene.texts) {
    painter.setPen(ColourOf(text.colour));
    painter.drawText(text.at.x, text.at.y + down, QString::fromStdString(text.text));
  }
}

// `beside` must not be null and must already have its actions: those added to it later are not
// picked up here.
RobotWindow::RobotWindow(TForm1& form, QWidget* beside)
    : QWidget(beside, Qt::Window), form_(form), beside_(beside), view_(form) {
  setObjectName(QStringLiteral("RobotForm"));
  setWindowTitle(QStringLiteral("Robot"));
  setMinimumSize(kMinSceneWidth, kMinSceneHeight);
  setFont(UiFont());
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The menu's keys work here too, as they do everywhere in the main window.
  addActions(beside->findChildren<QAction*>());
}

// Only the first call places the window; after a close, it reopens where it stood.
void RobotWindow::Open(bool activate) {
  if (!placed_) {
    PlaceSideWindow(*this, *beside_, form_.RobotPlace,
                    {kRobotWindowWidth, kRobotWindowHeight, kMinSceneWidth, kMinSceneHeight});
    placed_ = true;
  }
  show();
  if (activate) {
    raise();
    activateWindow();
  }
  form_.RobotOpen = true;
  KeepPlace();
}

void RobotWindow::Follow() {
  if (isVisible() && view_.Stale(width(), height())) {
    update();
  }
}

// Until the window is placed and visible, its geometry is not the user's and must not overwrite
// the kept place that Open reads.
void RobotWindow::KeepPlace() {
  if (placed_ && isVisible()) {
    form_.RobotPlace = PlaceOf(*this);
  }
}

void RobotWindow::closeEvent(QCloseEvent* event) {
  // Closed by the user, it stays closed at the next start.
  form_.RobotOpen = false;
  QWidget::closeEvent(event);
}

void RobotWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPlace();
}

void RobotWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepPlace();
}

void RobotWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  DrawRobotScene(painter, view_.Scene(width(), height()));
}

}  // namespace tarvik::window
