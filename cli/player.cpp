#include "cli/player.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <system_error>

#include "base/error.h"
#include "base/signal_pipe.h"

namespace tarvik::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up, so that a wait never ends just short of its moment and turns into a spin.
int MillisecondsUntil(Clock::time_point due, Clock::time_point now) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
  return static_cast<int>(std::min<long long>(left, INT_MAX));
}

class Pacer {
 public:
  Pacer(PortUnit& port, int stopFd) : port_(port), stopFd_(stopFd) {}

  // Waits until `due` and until the backlog has left, flushing it whenever the port takes more.
  // `ready` is when the frame may go: `due`, or later when the backlog held it up, so that later
  // poses keep their spacing from this one. False when a stop signal came or the device went away.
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
      const int timeout = now >= due ? -1 : MillisecondsUntil(due, now);
      if (!PollOnce(draining, timeout)) {
        return false;
      }
    }
  }

  // The kernel's own queue still holds what a serial line has not shifted out yet, and closing
  // the port gives that up. Waits for it as long as it keeps shrinking; a line held by flow
  // control would never empty it. False when a stop signal came.
  bool WaitForLine(int speed) {
    int previous = INT_MAX;
    for (;;) {
      int queued = 0;
      if (port_.PollHandle() < 0 || ioctl(port_.PollHandle(), TIOCOUTQ, &queued) != 0 ||
          queued <= 0 || queued >= previous) {
        return true;
      }
      previous = queued;
      // Ten bit times per byte: start, eight data bits, stop.
      const long long milliseconds = 1 + static_cast<long long>(queued) * 10 * 1000 / speed;
      if (!PollOnce(false, static_cast<int>(std::min<long long>(milliseconds, INT_MAX)))) {
        return false;
      }
    }
  }

  [[nodiscard]] int StopSignal() const { return stopSignal_; }

 private:
  // One wait for the stop pipe and, while `draining`, for the port to take more. False when a
  // stop signal came.
  bool PollOnce(bool draining, int timeout) {
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    if (stopFd_ >= 0) {
      fds[count++] = pollfd{stopFd_, POLLIN, 0};
    }
    if (draining) {
      fds[count++] = pollfd{port_.PollHandle(), POLLOUT, 0};
    }
    if (poll(fds.data(), count, timeout) < 0 && errno != EINTR) {
      throw Error("poll failed: " + std::generic_category().message(errno));
    }
    // A signal interrupts poll before its byte may be seen as readable, so the pipe is always
    // looked at.
    stopSignal_ = TakeSignal(stopFd_);
    return stopSignal_ == 0;
  }

  PortUnit& port_;
  int stopFd_;
  int stopSignal_ = 0;
};

class Player {
 public:
  Player(PortUnit& port, const PlaySettings& settings, int stopFd)
      : port_(port), settings_(settings), pacer_(port, stopFd) {}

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
            if (!Send(InterpolatePose(previous, target, step, settings_.steps),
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
    if (!pacer_.WaitUntil(Clock::now(), unused) || !pacer_.WaitForLine(settings_.speed)) {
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
                    int stopFd, const std::function<void(const PlayState&)>& onPose) {
  Player player(port, settings, stopFd);
  return player.Play(poses, onPose);
}

}  // namespace tarvik::cli
