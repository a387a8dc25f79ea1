/*
 * Turns joint distances and top speeds into times and compares them with the time a motion gives.
 * NeededMs is the arithmetic under both LeastMoveMs and TooFastJoints; TooFastMoves walks the
 * timeline and hands pairs of readable poses to TooFastJoints. MarkTooFast stores the result in
 * the plot, and has to run before SpeedNoteRows can turn the notes and the count into rows.
 */
#include "motion/top_speed.h"

#include <algorithm>
#include <cstdlib>

namespace tarvik {

std::int64_t NeededMs(std::int64_t distance, int speed) {
  if (speed <= 0) {
    return 0;
  }
  const std::int64_t positions = distance < 0 ? -distance : distance;
  // Adding speed - 1 before dividing rounds up: 1 position at 300 a second gives 1299 / 300 = 4
  // ms, not 3.
  return (positions * 1000 + speed - 1) / speed;
}

std::int64_t LeastMoveMs(const RobotBody& body, const Pose& from, const Pose& to,
                         int unknownSpeed) {
  std::int64_t least = 0;
  for (std::size_t k = 0; k < from.size(); ++k) {
    const int speed = body.joints[k].topSpeed > 0 ? body.joints[k].topSpeed : unknownSpeed;
    // The joints move at the same time, so the slowest one decides: needs of 1500 and 2000 ms give
    // 2000, not their sum.
    least = std::max(least, NeededMs(std::int64_t{to[k]} - from[k], speed));
  }
  return least;
}

std::vector<TooFastMove> TooFastJoints(const RobotBody& body, const Pose& from, const Pose& to,
                                       std::int64_t hasMs, int lower, int upper) {
  std::vector<TooFastMove> found;
  // std::clamp is undefined when the lower bound is above the upper one, so crossed limits report
  // nothing.
  if (upper < lower) {
    return found;
  }
  for (std::size_t k = 0; k < from.size(); ++k) {
    const int start = std::clamp(from[k], lower, upper);
    const int end = std::clamp(to[k], lower, upper);
    const std::int64_t needMs = NeededMs(std::int64_t{end} - start, body.joints[k].topSpeed);
    if (needMs > hasMs) {
      found.push_back({0, k, needMs, hasMs});
    }
  }
  return found;
}

std::vector<TooFastMove> TooFastMoves(const MotionTimeline& timeline, const RobotBody& body,
                                      int lower, int upper) {
  std::vector<TooFastMove> found;
  const bool anyLimit =
      std::ranges::any_of(body.joints, [](const JointBody& joint) { return joint.topSpeed > 0; });
  if (!anyLimit) {
    return found;
  }
  const TimedPose* previous = nullptr;
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    const TimedPose& pose = timeline[i];
    if (!pose.readable) {
      continue;
    }
    if (previous != nullptr) {
      // The time runs from the line just before, readable or not: with lines at 500, 800
      // (unreadable) and 1000, the last move has 200 ms although it starts from the pose at 500.
      const std::int64_t hasMs = pose.atMs - (i == 0 ? 0 : timeline[i - 1].atMs);
      for (TooFastMove move :
           TooFastJoints(body, previous->positions, pose.positions, hasMs, lower, upper)) {
        move.line = i;
        found.push_back(move);
      }
    }
    previous = &pose;
  }
  return found;
}

void MarkTooFast(MotionPlot& plot, const MotionTimeline& timeline, const RobotBody& body,
                 const PlotFrame& frame) {
  plot.tooFast.clear();
  plot.speedNotes.clear();
  plot.tooFastCount = 0;
  for (const TooFastMove& move : TooFastMoves(timeline, body, frame.lower, frame.upper)) {
    const int x = plot.TimeX(timeline[move.line].atMs);
    // Joints of one line follow each other and share an x, so comparing with the last mark is
    // enough to draw it once.
    if (plot.tooFast.empty() || plot.tooFast.back() != x) {
      plot.tooFast.push_back(x);
    }
    if (plot.speedNotes.size() < kMostSpeedNotes) {
      plot.speedNotes.push_back({x, "line " + std::to_string(move.line + 1) + ": " +
                                        TooFastText(move, frame.names.at(move.joint))});
    }
    // Counted even when the note was dropped at the cap, so SpeedNoteRows can tell how many are
    // left out.
    ++plot.tooFastCount;
  }
}

std::vector<std::string> SpeedNoteRows(const MotionPlot& plot, int rows) {
  std::vector<std::string> shown;
  if (rows <= 0 || plot.tooFastCount == 0) {
    return shown;
  }
  const auto room = static_cast<std::size_t>(rows);
  const bool all = plot.tooFastCount <= room && plot.speedNotes.size() == plot.tooFastCount;
  // One row is kept for the remainder: 6 moves in 3 rows show 2 notes and "and 4 more".
  const std::size_t notes = std::min(plot.speedNotes.size(), all ? room : room - 1);
  for (std::size_t i = 0; i < notes; ++i) {
    shown.push_back(plot.speedNotes[i].text);
  }
  if (!all) {
    shown.push_back("and " + std::to_string(plot.tooFastCount - notes) + " more");
  }
  return shown;
}

std::string TooFastText(const TooFastMove& move, std::string_view jointName) {
  std::string text = "joint " + std::to_string(move.joint + 1);
  if (!jointName.empty()) {
    text += " (" + std::string(jointName) + ")";
  }
  return text + " needs " + std::to_string(move.needMs) + " ms at its top speed, has " +
         std::to_string(move.hasMs) + " ms";
}

}  // namespace tarvik
