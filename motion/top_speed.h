#pragma once
// How fast a move asks each joint to go, against the top speeds of the robot's body: which moves
// of a motion ask more of a joint than it can give, and how long a move must take so that none
// does. A move is judged at an even pace from pose to pose; an easing curve goes faster than that
// in its middle.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "motion/motion_plot.h"
#include "motion/motion_timeline.h"
#include "motion/robot_body.h"

namespace tarvik {

// The time to go `distance` positions (either way) at `speed` positions a second, in whole
// milliseconds rounded up; 0 for a speed of 0 or less, which sets no limit.
std::int64_t NeededMs(std::int64_t distance, int speed);

// The least time a move from `from` to `to` takes with no joint beyond its top speed; a joint
// without one (0) goes at `unknownSpeed`, or as fast as asked when that is 0 too.
std::int64_t LeastMoveMs(const RobotBody& body, const Pose& from, const Pose& to,
                         int unknownSpeed = 0);

// One joint of one move that goes faster than the joint's top speed.
struct TooFastMove {
  std::size_t line = 0;   // the timeline's index of the line whose pose the move goes into
  std::size_t joint = 0;  // the pose's index
  std::int64_t needMs = 0;
  std::int64_t hasMs = 0;
  friend bool operator==(const TooFastMove&, const TooFastMove&) = default;
};

// The joints of one move from `from` to `to` in `hasMs` that go faster than their top speed, as
// TooFastMoves counts them; `line` is left 0.
std::vector<TooFastMove> TooFastJoints(const RobotBody& body, const Pose& from, const Pose& to,
                                       std::int64_t hasMs, int lower, int upper);

// Every move into a readable pose from the readable pose before it in which a joint goes faster
// than its top speed, in the order of the lines and of the joints. Positions count as play sends
// them, clamped into lower..upper. The move into the first pose starts wherever the robot stands
// when the play begins, which no list says, so it is not judged; nor is the way back from the
// last pose to the first when a play loops. A move has its line's own time.
std::vector<TooFastMove> TooFastMoves(const MotionTimeline& timeline, const RobotBody& body,
                                      int lower, int upper);

// "joint 2 (R knee) needs 1000 ms at its top speed, has 200 ms"; `jointName` is shown as given.
std::string TooFastText(const TooFastMove& move, std::string_view jointName);

// Fills the plot's `tooFast`, `speedNotes` and `tooFastCount` with the moves TooFastMoves finds
// in `timeline`, the plot's limits bounding the positions; each note names its line from 1 and
// its joint by `frame`'s name, as given.
void MarkTooFast(MotionPlot& plot, const MotionTimeline& timeline, const RobotBody& body,
                 const PlotFrame& frame);

// The plot's speed notes as `rows` rows of text show them: the first ones, and in the last row
// "and 4 more" when not all fit. Texts are as the notes hold them.
std::vector<std::string> SpeedNoteRows(const MotionPlot& plot, int rows);

}  // namespace tarvik
