#include "motion/robot_balance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace tarvik {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Closer than this, two heights are taken as one, so a pose and its mirror choose alike.
constexpr double kSameHeightMm = 1e-6;

RobotPoint Apply(const Matrix& m, RobotPoint p) {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

Matrix Times(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    }
  }
  return m;
}

Matrix Transposed(const Matrix& a) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      m[r][c] = a[c][r];
    }
  }
  return m;
}

// A turn that swings the part below the joint (pointing down) forward for pitch, towards the
// robot's left for roll.
Matrix Turn(JointAxis axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  if (axis == JointAxis::kPitch) {
    return Matrix{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
  }
  return Matrix{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

struct PoseHash {
  std::size_t operator()(const Pose& pose) const {
    std::size_t hash = 0;
    for (const int position : pose) {
      hash = hash * 1000003U ^ static_cast<std::size_t>(static_cast<unsigned>(position));
    }
    return hash;
  }
};

// One leg in the body's frame (origin the middle of the hip line, upright).
struct LegShape {
  std::array<RobotPoint, 3> joints{};  // hip, knee, ankle
  RobotPoint sole;                     // the middle of the sole's underside
  Matrix foot = kIdentity;             // the foot's turn against the body
};

LegShape ShapeLeg(const RobotBody& body, const Pose& pose, std::size_t leg) {
  LegShape shape;
  const double side = leg == 0 ? -1.0 : 1.0;
  shape.joints[0] = {side * body.hipWidthMm / 2.0, 0, 0};
  const std::array<double, 3> below = {static_cast<double>(body.thighMm),
                                       static_cast<double>(body.shinMm),
                                       static_cast<double>(body.ankleToSoleMm)};
  Matrix turn = kIdentity;
  RobotPoint at = shape.joints[0];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t joint = kLegJoints.at(leg).at(i);
    turn = Times(turn,
                 Turn(body.joints.at(joint).axis, JointAngleDegrees(body, joint, pose.at(joint))));
    at = at + Apply(turn, RobotPoint{0, 0, -below.at(i)});
    if (i < 2) {
      shape.joints.at(i + 1) = at;
    }
  }
  shape.sole = at;
  shape.foot = turn;
  return shape;
}

std::array<RobotPoint, 4> SoleCorners(const RobotBody& body, const LegShape& leg) {
  const double w = body.soleWidthMm / 2.0;
  const double l = body.soleLengthMm / 2.0;
  return {leg.sole + Apply(leg.foot, {-w, -l, 0}), leg.sole + Apply(leg.foot, {w, -l, 0}),
          leg.sole + Apply(leg.foot, {w, l, 0}), leg.sole + Apply(leg.foot, {-w, l, 0})};
}

double Cross(RobotPoint o, RobotPoint a, RobotPoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double SegmentDistance(RobotPoint p, RobotPoint a, RobotPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far `p` lies outside the anticlockwise hull on the ground; 0 inside or on its edge.
double OutsideBy(RobotPoint p, const std::vector<RobotPoint>& hull) {
  if (hull.empty()) {
    return 0.0;
  }
  const auto edge = [&](std::size_t i) { return std::pair(hull[i], hull[(i + 1) % hull.size()]); };
  bool inside = hull.size() >= 3;
  for (std::size_t i = 0; inside && i < hull.size(); ++i) {
    const auto [a, b] = edge(i);
    inside = Cross(a, b, p) >= 0;
  }
  if (inside) {
    return 0.0;
  }
  double nearest = std::hypot(p.x - hull[0].x, p.y - hull[0].y);
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const auto [a, b] = edge(i);
    nearest = std::min(nearest, SegmentDistance(p, a, b));
  }
  return nearest;
}

// Every point of the placement turned by `turn` about `from`, then put at `to`.
void Move(RobotPlacement& placed, const Matrix& turn, RobotPoint from, RobotPoint to) {
  const auto move = [&](RobotPoint& p) { p = to + Apply(turn, p - from); };
  for (RobotPoint& p : placed.joints) {
    move(p);
  }
  for (std::size_t leg = 0; leg < 2; ++leg) {
    move(placed.soleCentres.at(leg));
    for (RobotPoint& c : placed.soleCorners.at(leg)) {
      move(c);
    }
  }
  placed.bodyUp = Apply(turn, placed.bodyUp);
  placed.bodyForward = Apply(turn, placed.bodyForward);
}

}  // namespace

std::vector<RobotPoint> GroundHull(std::vector<RobotPoint> points) {
  std::ranges::sort(
      points, [](RobotPoint a, RobotPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) {
    return points;
  }
  std::vector<RobotPoint> hull(2 * points.size());
  std::size_t k = 0;
  for (const RobotPoint& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) {
      --k;
    }
    hull[k++] = p;
  }
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
      --k;
    }
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

RobotPlacement PlaceRobot(const RobotBody& body, const Pose& pose) {
  const std::array<LegShape, 2> legs = {ShapeLeg(body, pose, 0), ShapeLeg(body, pose, 1)};
  const std::array<std::array<RobotPoint, 4>, 2> corners = {SoleCorners(body, legs[0]),
                                                            SoleCorners(body, legs[1])};

  // A sole stands flat on the ground: the one that, stood on, leaves the other sole no deeper
  // than kBothStandMm below it; of two such (or of none), the one lower as the body stands
  // upright; then the one that leaves the other higher. So a weight shift with the ankles leans
  // the body over the sole that stays down, and a leg swung alone leaves the body upright.
  std::array<double, 2> otherLowest{};
  for (std::size_t leg = 0; leg < 2; ++leg) {
    const Matrix upright = Transposed(legs.at(leg).foot);
    double lowest = 0;
    bool first = true;
    for (const RobotPoint& c : corners.at(1 - leg)) {
      const double z = Apply(upright, c - legs.at(leg).sole).z;
      lowest = first ? z : std::min(lowest, z);
      first = false;
    }
    otherLowest.at(leg) = lowest;
  }
  const auto before = [&](std::size_t a, std::size_t b) {
    const bool validA = otherLowest.at(a) >= -kBothStandMm;
    const bool validB = otherLowest.at(b) >= -kBothStandMm;
    if (validA != validB) {
      return validA;
    }
    const double lowerBy = legs.at(b).sole.z - legs.at(a).sole.z;
    if (std::abs(lowerBy) > kSameHeightMm) {
      return lowerBy > 0;
    }
    return otherLowest.at(a) > otherLowest.at(b) + kSameHeightMm;
  };
  const std::size_t standing = before(1, 0) ? 1 : 0;
  const Matrix upright = Transposed(legs.at(standing).foot);
  const RobotPoint origin = legs.at(standing).sole;

  RobotPlacement placed;
  for (std::size_t leg = 0; leg < 2; ++leg) {
    for (std::size_t i = 0; i < 3; ++i) {
      placed.joints.at(kLegJoints.at(leg).at(i)) = legs.at(leg).joints.at(i);
    }
    placed.soleCentres.at(leg) = legs.at(leg).sole;
    placed.soleCorners.at(leg) = corners.at(leg);
  }
  // Across, centred on the middle of the two soles, so a pose and its mirror lie mirrored about
  // x = 0; along, on the sole that stands, so a leg swung alone is seen to swing.
  const RobotPoint otherSole = Apply(upright, legs.at(1 - standing).sole - origin);
  const RobotPoint middle = {-otherSole.x / 2, 0, 0};
  Move(placed, upright, origin, middle);

  // The weight: the body halfway up above the hip line, each part of a leg at its middle.
  const RobotPoint hipMiddle = 0.5 * (placed.joints[0] + placed.joints[5]);
  const RobotPoint up = (body.bodyHeightMm / 2.0) * placed.bodyUp;
  RobotPoint weighted = static_cast<double>(body.bodyMassPct) * (hipMiddle + up);
  double total = body.bodyMassPct;
  for (std::size_t leg = 0; leg < 2; ++leg) {
    const std::array<std::size_t, 3>& j = kLegJoints.at(leg);
    const std::array<std::pair<int, RobotPoint>, 3> parts = {{
        {body.thighMassPct, 0.5 * (placed.joints.at(j[0]) + placed.joints.at(j[1]))},
        {body.shinMassPct, 0.5 * (placed.joints.at(j[1]) + placed.joints.at(j[2]))},
        {body.footMassPct, 0.5 * (placed.joints.at(j[2]) + placed.soleCentres.at(leg))},
    }};
    for (const auto& [mass, at] : parts) {
      weighted = weighted + static_cast<double>(mass) * at;
      total += mass;
    }
  }
  placed.centreOfMass = total > 0 ? (1.0 / total) * weighted : hipMiddle + up;

  // The support: the standing sole, with whatever of the other comes within reach of the ground.
  // A corner below it (a swung foot's heel, a bent knee's toe) is drawn so, pressing on the
  // ground, and carries weight too.
  std::vector<RobotPoint> contact(placed.soleCorners.at(standing).begin(),
                                  placed.soleCorners.at(standing).end());
  placed.stands.at(standing) = true;
  for (const RobotPoint& c : placed.soleCorners.at(1 - standing)) {
    if (c.z <= kBothStandMm) {
      contact.push_back(c);
      placed.stands.at(1 - standing) = true;
    }
  }
  placed.support = GroundHull(contact);
  const double outside = OutsideBy(placed.centreOfMass, placed.support);
  placed.balance.outsideMm = static_cast<int>(std::lround(outside));
  placed.balance.tips = placed.balance.outsideMm > 0;
  if (placed.stands[0] && placed.stands[1]) {
    placed.balance.support = "both soles";
  } else {
    placed.balance.support = standing == 0 ? "the right sole" : "the left sole";
  }
  return placed;
}

RobotBalance BalanceOf(const RobotBody& body, const Pose& pose) {
  return PlaceRobot(body, pose).balance;
}

void MarkTipping(MotionPlot& plot, const MotionTimeline& timeline, const RobotBody& body) {
  // A gait repeats its poses: each is weighed once, up to a bound that keeps the memory small
  // for a list of a million different ones.
  constexpr std::size_t kMostRemembered = 1U << 16U;
  std::unordered_map<Pose, bool, PoseHash> weighed;
  plot.tipping.clear();
  for (const TimedPose& pose : timeline.Poses()) {
    if (!pose.readable) {
      continue;
    }
    const int x = plot.TimeX(pose.atMs);
    // One mark a column: a column already marked needs no more balance worked out.
    if (!plot.tipping.empty() && plot.tipping.back() == x) {
      continue;
    }
    bool tips = false;
    if (const auto known = weighed.find(pose.positions); known != weighed.end()) {
      tips = known->second;
    } else {
      tips = BalanceOf(body, pose.positions).tips;
      if (weighed.size() < kMostRemembered) {
        weighed.emplace(pose.positions, tips);
      }
    }
    if (tips) {
      plot.tipping.push_back(x);
    }
  }
}

}  // namespace tarvik
