#pragma once
// Plays poses through the port unit, each moved into over its own time, with optional in-between
// frames timed as the window times them.

#include <functional>
#include <optional>
#include <span>

#include "link/frame.h"
#include "link/port_unit.h"
#include "motion/easing.h"
#include "motion/motion_timing.h"

namespace tarvik::cli {

class PlayWait;

struct PlayPose {
  Pose pose{};
  int timeMs = 0;  // the move into it from the pose before
};

struct PlayOptions {
  int base = 400;
  int baud = kUnknownLineBaud;  // the frames go no closer than a line of this speed carries them
  bool inBetween = false;       // frames on the way to each pose, as many as the line carries
  std::optional<int> steps;     // instead: exactly this many in-between frames on each move
  Easing easing = Easing::kLinear;
  std::optional<long long> loops = 1;  // nothing: until stopped
  // A soft start: the move from `from`, where the robot was last sent, to the first pose, in
  // `timing` (motion/soft_start.h) before the first pose's own time. Nothing: the first pose goes
  // at once.
  struct SoftStart {
    Pose from{};
    MoveTiming timing;
  };
  std::optional<SoftStart> softStart;
};

struct PlayState {
  int line = 0;             // the last line whose pose went through the send rule; 0 before any
  long long loop = 1;       // the pass over the file that line belongs to
  int stopSignal = 0;       // the signal that ended the run early, 0 when it ran to its end
  bool deviceGone = false;  // the port's device went away, which ended the run early
  long long framesSent = 0;
  long long framesTaken = 0;      // of those sent, the whole frames the device took
  long long framesUnchanged = 0;  // not written, as they equalled the last frame written
};

// The frames of the move into a pose of `timeMs`.
MoveTiming PlayMove(int timeMs, const PlayOptions& options);

// With a soft start, `from` goes at once and the first pose is reached from it over the soft
// start's frames. Without, the first pose goes at once, as where the robot stands is not known;
// either way it is held for its own time; each further one, and the first again in a loop, is
// reached over its own time from the one before, through the in-between frames of PlayMove. No two
// frames go closer than the line carries them, and a frame waits until the frames before it have
// left the port's backlog, so a slow line delays poses instead of losing them. Returns when
// everything is played and has left the port, as soon as `wait` reports a stop, or once the device
// has gone away (then `--loop forever` ends too). `onPose` is told after every pose.
PlayState PlayPoses(PortUnit& port, std::span<const PlayPose> poses, const PlayOptions& options,
                    PlayWait& wait, const std::function<void(const PlayState&)>& onPose);

}  // namespace tarvik::cli
