#include "cli/player.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "cli/console.h"
#include "motion/soft_start.h"

namespace tarvik::cli {
namespace {

using Clock = PlayClock;

class Pacer {
 public:
  Pacer(PortUnit& port, PlayWait& wait) : port_(port), wait_(wait) {}

  // Waits until `due` and until the backlog has left, flushing it whenever the port takes more.
  // `ready` is when the frame may go: `due`, or later when the backlog held it up, so that later
  // poses keep their spacing from this one. False when a stop came or the device went away.
  bool WaitUntil(Clock::time_point due, Clock::time_point& ready) {
    bool heldUp = false;
    for (;;) {
      if (port_.WantsWrite()) {
        port_.Flush();
      }
      if (port_.DeviceGone()) {
        return false;
      }
      const Clock::time_point now = Clock::now();
      const bool draining = port_.WantsWrite();
      if (now >= due && !draining) {
        ready = heldUp ? now : due;
        return true;
      }
      heldUp = heldUp || now >= due;
      stopSignal_ = wait_.Wait(port_, now >= due ? std::nullopt : std::optional(due));
      if (stopSignal_ != 0) {
        return false;
      }
    }
  }

  // False when a stop came.
  bool WaitForLine() {
    stopSignal_ = wait_.WaitForLine(port_);
    return stopSignal_ == 0;
  }

  [[nodiscard]] int StopSignal() const { return stopSignal_; }

 private:
  PortUnit& port_;
  PlayWait& wait_;
  int stopSignal_ = 0;
};

class Player {
 public:
  Player(PortUnit& port, const PlayOptions& options, PlayWait& wait)
      : port_(port), options_(options), pacer_(port, wait), gap_(FrameGap(options.baud)) {}

  PlayState Play(std::span<const PlayPose> poses,
                 const std::function<void(const PlayState&)>& onPose) {
    Clock::time_point poseDue = Clock::now();
    if (options_.softStart && !poses.empty() &&
        !SoftStart(*options_.softStart, poses[0].pose, poseDue)) {
      return Stopped();
    }
    bool moved = false;
    Pose previous{};
    for (long long loop = 1; !options_.loops || loop <= *options_.loops; ++loop) {
      for (std::size_t i = 0; i < poses.size(); ++i) {
        const Pose& target = poses[i].pose;
        if (!moved) {
          // Where the robot stands is not known: the first pose goes at once and is held for its
          // own time, so that the motion lasts what check and plot say.
          if (!Send(target, poseDue, poseDue)) {
            return Stopped();
          }
          poseDue += PlayMove(poses[i].timeMs, options_).time;
        } else {
          // Every frame's moment counts from the pose before, so a late frame never shifts the
          // rest of the move.
          const MoveTiming move = PlayMove(poses[i].timeMs, options_);
          const Clock::time_point start = poseDue;
          for (int frame = 1; frame <= move.frames; ++frame) {
            Clock::time_point ready;
            if (!Send(MovePose(previous, target, frame, move.frames, options_.easing),
                      start + move.Due(frame), ready)) {
              return Stopped();
            }
            if (frame == move.frames) {
              poseDue = ready;
            }
          }
        }
        state_.line = static_cast<int>(i) + 1;
        state_.loop = loop;
        if (onPose) {
          onPose(state_);
        }
        previous = target;
        moved = true;
      }
    }
    Clock::time_point unused;
    if (!pacer_.WaitUntil(Clock::now(), unused) || !pacer_.WaitForLine()) {
      return Stopped();
    }
    return Counted();
  }

 private:
  // From `from` at `due` to `to` over the soft start's frames; `due` becomes when `to` went.
  bool SoftStart(const PlayOptions::SoftStart& soft, const Pose& to, Clock::time_point& due) {
    if (!Send(soft.from, due, due)) {
      return false;
    }
    const Clock::time_point start = due;
    for (int frame = 1; frame <= soft.timing.frames; ++frame) {
      if (!Send(MovePose(soft.from, to, frame, soft.timing.frames, kSoftStartEasing),
                start + soft.timing.Due(frame), due)) {
        return false;
      }
    }
    return true;
  }

  // `ready` is when the frame went by the schedule: `due`, or later when the line held it up.
  bool Send(const Pose& pose, Clock::time_point due, Clock::time_point& ready) {
    if (lastFrame_) {
      // Exact counts of --steps may ask for more than the line carries.
      due = std::max(due, *lastFrame_ + gap_);
    }
    if (!pacer_.WaitUntil(due, ready)) {
      return false;
    }
    lastFrame_ = ready;
    const TPositionFrame frame = BuildFrame(pose, options_.base);
    if (port_.FrameDiffers(frame)) {
      port_.SendFrame(frame);
      ++state_.framesSent;
    } else {
      ++state_.framesUnchanged;
    }
    return !port_.DeviceGone();
  }

  PlayState Stopped() {
    state_.stopSignal = pacer_.StopSignal();
    state_.deviceGone = port_.DeviceGone();
    return Counted();
  }

  PlayState Counted() {
    state_.framesTaken = port_.FramesTaken();
    return state_;
  }

  PortUnit& port_;
  const PlayOptions& options_;
  Pacer pacer_;
  std::chrono::nanoseconds gap_;
  std::optional<Clock::time_point> lastFrame_;
  PlayState state_;
};

}  // namespace

MoveTiming PlayMove(int timeMs, const PlayOptions& options) {
  if (options.steps) {
    return MoveTiming{std::chrono::milliseconds(std::max(timeMs, 0)), *options.steps + 1};
  }
  return TimeMove(timeMs, options.baud, options.inBetween);
}

PlayState PlayPoses(PortUnit& port, std::span<const PlayPose> poses, const PlayOptions& options,
                    PlayWait& wait, const std::function<void(const PlayState&)>& onPose) {
  Player player(port, options, wait);
  return player.Play(poses, onPose);
}

}  // namespace tarvik::cli
