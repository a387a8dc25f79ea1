#pragma once
// Plays poses through the port unit at a fixed pace, with optional in-between frames.

#include <chrono>
#include <functional>
#include <optional>
#include <span>

#include "link/frame.h"
#include "link/motion_timing.h"
#include "link/port_unit.h"

namespace tarvik::cli {

class PlayWait;

struct PlaySettings {
  int base = 400;
  std::chrono::microseconds interval{200000};  // from one pose to the next
  int steps = 0;                               // in-between frames before each pose but the first
  std::optional<long long> loops = 1;          // nothing: until stopped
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

// The first pose goes at once, each further one an interval after the one before; with steps,
// the in-between frames divide that interval evenly. A frame waits until the frames before it
// have left the port's backlog, so a line slower than the pace delays poses instead of losing
// them. Returns when everything is played and has left the port, as soon as `wait` reports a
// stop, or once the device has gone away (then `--loop forever` ends too). `onPose` is told after
// every pose.
PlayState PlayPoses(PortUnit& port, std::span<const Pose> poses, const PlaySettings& settings,
                    PlayWait& wait, const std::function<void(const PlayState&)>& onPose);

}  // namespace tarvik::cli
