#include "sim/robot_view.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvik::sim {
namespace {

// Proportions in units of the drawing's size, which fits the view.
constexpr double kHipHalfWidth = 0.2;
constexpr double kHipTop = 0.1;
constexpr double kDrawingWidth = 1.0;
constexpr double kDrawingHeight = 0.9;
constexpr double kThighLength = 0.30;
constexpr double kLowerLegLength = 0.28;
constexpr double kFootLength = 0.08;
constexpr double kSoleHalfWidth = 0.06;

struct Leg {
  // Indices into the pose, hip joint first.
  std::array<std::size_t, 3> joints;
  double hipX;    // -1 for the leg drawn on the left, +1 for the right
  double mirror;  // +1 or -1: equal numbers on both legs give a symmetric pose
  QColor colour;
};

QPointF Step(QPointF from, double degreesFromDown, double length) {
  const double radians = degreesFromDown * std::numbers::pi / 180.0;
  return {from.x() + length * std::sin(radians), from.y() + length * std::cos(radians)};
}

}  // namespace

RobotView::RobotView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(300, 320);
  setAutoFillBackground(true);
}

void RobotView::SetPositions(const Pose& positions) {
  if (positions != positions_) {
    positions_ = positions;
    update();
  }
}

QSize RobotView::sizeHint() const { return {420, 420}; }

void RobotView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(246, 246, 242));

  const double unit = std::min(width() / kDrawingWidth, height() / kDrawingHeight);
  const QPointF centre(width() / 2.0, (height() - kDrawingHeight * unit) / 2.0 + kHipTop * unit);
  const double hipHalf = kHipHalfWidth * unit;

  // Facing the viewer, the robot's right leg (joints 1..3) is on the viewer's left.
  const std::array<Leg, 2> legs = {{
      {.joints = {0, 1, 2}, .hipX = -1.0, .mirror = 1.0, .colour = QColor(40, 90, 170)},
      {.joints = {5, 4, 3}, .hipX = 1.0, .mirror = -1.0, .colour = QColor(170, 70, 40)},
  }};

  painter.setPen(QPen(QColor(60, 60, 60), unit * 0.035, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(centre.x() - hipHalf, centre.y()),
                   QPointF(centre.x() + hipHalf, centre.y()));

  QFont font = painter.font();
  font.setPixelSize(std::max(9, static_cast<int>(unit * 0.035)));
  painter.setFont(font);
  const double jointRadius = unit * 0.028;

  const std::array<double, 3> lengths = {kThighLength * unit, kLowerLegLength * unit,
                                         kFootLength * unit};
  for (const Leg& leg : legs) {
    std::array<QPointF, 4> points{};
    points[0] = QPointF(centre.x() + leg.hipX * hipHalf, centre.y());

    // The straight leg, faintly, as the mark every joint's turn is measured from.
    painter.setPen(QPen(QColor(200, 200, 195), 1.0, Qt::DashLine));
    painter.drawLine(points[0], Step(points[0], 0.0, lengths[0] + lengths[1] + lengths[2]));

    double direction = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      direction += leg.mirror * JointAngleDegrees(positions_.at(leg.joints.at(i)));
      points.at(i + 1) = Step(points.at(i), direction, lengths.at(i));
    }

    painter.setPen(QPen(leg.colour, unit * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(points[0]);
    path.lineTo(points[1]);
    path.lineTo(points[2]);
    path.lineTo(points[3]);
    painter.drawPath(path);
    // The sole lies across the foot's end, so a turned ankle shows as a tilted sole.
    const QPointF across = Step(QPointF(0, 0), direction + 90.0, kSoleHalfWidth * unit);
    painter.drawLine(points[3] - across, points[3] + across);

    painter.setPen(QPen(QColor(30, 30, 30), 1.0));
    for (std::size_t i = 0; i < 3; ++i) {
      painter.setBrush(QColor(255, 255, 255));
      painter.drawEllipse(points.at(i), jointRadius, jointRadius);
      painter.drawText(QRectF(points.at(i).x() - jointRadius, points.at(i).y() - jointRadius,
                              2 * jointRadius, 2 * jointRadius),
                       Qt::AlignCenter, QString::number(leg.joints.at(i) + 1));
    }
  }

  painter.setPen(QColor(90, 90, 90));
  const QRectF captions(0, 0, width(), height() * 0.08);
  painter.drawText(captions.adjusted(8, 4, -8, 0), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("right"));
  painter.drawText(captions.adjusted(8, 4, -8, 0), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("left"));
}

}  // namespace tarvik::sim
