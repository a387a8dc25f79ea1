#include "cli/player.h"

#include "cli/console.h"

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
  Player(PortUnit& port, const PlaySettings& settings, PlayWait& wait)
      : port_(port), settings_(settings), pacer_(port, wait) {}

  PlayState Play(std::span<const Pose> poses, const std::function<void(const PlayState&)>& onPose) {
    Clock::time_point poseDue = Clock::now();
    bool moved = false;
    Pose previous{};
    for (long long loop = 1; !settings_.loops || loop <= *settings_.loops; ++loop) {
      for (std::size_t i = 0; i < poses.size(); ++i) {
        const Pose& target = poses[i];
        if (moved) {
          const Clock::time_point start = poseDue;
          const int slices = settings_.steps + 1;
          for (int step = 1; step < slices; ++step) {
            Clock::time_point unused;
            if (!Send(MovePose(previous, target, step, slices, Easing::kLinear),
                      start + settings_.interval * step / slices, unused)) {
              return Stopped();
            }
          }
          poseDue = start + settings_.interval;
        }
        if (!Send(target, poseDue, poseDue)) {
          return Stopped();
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
  bool Send(const Pose& pose, Clock::time_point due, Clock::time_point& ready) {
    if (!pacer_.WaitUntil(due, ready)) {
      return false;
    }
    const TPositionFrame frame = BuildFrame(pose, settings_.base);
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
  const PlaySettings& settings_;
  Pacer pacer_;
  PlayState state_;
};

}  // namespace

PlayState PlayPoses(PortUnit& port, std::span<const Pose> poses, const PlaySettings& settings,
                    PlayWait& wait, const std::function<void(const PlayState&)>& onPose) {
  Player player(port, settings, wait);
  return player.Play(poses, onPose);
}

}  // namespace tarvik::cli
