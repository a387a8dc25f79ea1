/*
 * Draws the robot in a Qt widget. The widget keeps a body and the latest joint positions; each
 * paint hands both to DescribeRobot with the current size and turns the polygons, lines, circles
 * and texts it returns into painter calls. A new pose only asks for a repaint, so nothing is drawn
 * outside the paint event.
 */
#include "sim/robot_view.h"

#include <QPainter>
#include <QPolygon>
#include <cstddef>

#include "motion/robot_scene.h"

namespace tarvik::sim {
namespace {

QColor Colour(PlotColour colour) { return {colour.red, colour.green, colour.blue}; }
QPoint At(PlotPoint point) { return {point.x, point.y}; }

}  // namespace

RobotView::RobotView(const RobotBody& body, QWidget* parent) : QWidget(parent), body_(body) {
  for (std::size_t k = 0; k < positions_.size(); ++k) {
    positions_.at(k) = body_.joints.at(k).straight;
  }
  setMinimumSize(kMinSceneWidth, kMinSceneHeight);
  setAutoFillBackground(true);
}

// An equal pose asks for no repaint. update() only queues one, and Qt merges requests made before
// it runs, so a burst of poses may show just the last.
void RobotView::SetPositions(const Pose& positions) {
  if (positions != positions_) {
    positions_ = positions;
    update();
  }
}

QSize RobotView::sizeHint() const { return {480, 360}; }

void RobotView::paintEvent(QPaintEvent* /*event*/) {
  const RobotScene scene = DescribeRobot(body_, positions_, width(), height());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(255, 255, 255));
  // Later kinds paint over earlier ones, so the order of these loops decides what stays visible.
  for (const ScenePolygon& polygon : scene.polygons) {
    QPolygon points;
    for (const PlotPoint& p : polygon.points) {
      points << At(p);
    }
    painter.setPen(QPen(Colour(polygon.outline), 1));
    painter.setBrush(Colour(polygon.fill));
    painter.drawPolygon(points);
  }
  for (const SceneLine& line : scene.lines) {
    painter.setPen(QPen(Colour(line.colour), line.width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(At(line.from), At(line.to));
  }
  for (const SceneCircle& circle : scene.circles) {
    painter.setPen(QPen(Colour(circle.outline), 1));
    painter.setBrush(Colour(circle.fill));
    painter.drawEllipse(At(circle.centre), circle.radius, circle.radius);
  }
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const int ascent = painter.fontMetrics().ascent();
  for (const SceneText& text : scene.texts) {
    // The scene's point is the text's left end on its middle line.
    painter.setPen(Colour(text.colour));
    // drawText takes the baseline, so the text moves down by about half its ascent: an ascent of
    // 11 gives 11 / 2 - 1 = 4 pixels.
    painter.drawText(QPoint(text.at.x, text.at.y + ascent / 2 - 1),
                     QString::fromStdString(text.text));
  }
}

}  // namespace tarvik::sim
