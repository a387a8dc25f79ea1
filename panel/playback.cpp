#include "panel/playback.h"

#include <algorithm>
#include <utility>

namespace tarvik {

void PlaySchedule::Start(const PlaySettings& settings, std::vector<int> timesMs, int firstLine,
                         int baud, Clock::time_point now) {
  settings_ = Bounded(settings);
  timesMs_ = std::move(timesMs);
  baud_ = baud;
  if (timesMs_.empty()) {
    Stop();
    return;
  }
  moveStart_ = now;
  BeginMove(std::clamp(firstLine, 0, static_cast<int>(timesMs_.size()) - 1));
  deadline_ = moveStart_ + timing_.Due(due_.frame);
}

void PlaySchedule::BeginMove(int line) {
  timing_ = TimeMove(timesMs_[static_cast<std::size_t>(line)], baud_, settings_.inBetween);
  due_ = Move{line, 1, timing_.frames};
}

std::optional<PlaySchedule::Progress> PlaySchedule::ProgressAt(Clock::time_point now) const {
  if (!deadline_) {
    return std::nullopt;
  }
  return Progress{due_.line, std::clamp<Clock::duration>(now - moveStart_, {}, timing_.time)};
}

void PlaySchedule::Advance(Clock::time_point now) {
  if (!deadline_) {
    return;
  }
  const Clock::time_point made = std::max(now, *deadline_);
  if (due_.frame == due_.frames) {
    // A pose reached: the move into the next one starts here.
    moveStart_ = *deadline_;
    int next = due_.line + 1;
    if (next >= static_cast<int>(timesMs_.size())) {
      if (!settings_.loop) {
        deadline_.reset();
        return;
      }
      next = 0;
    }
    BeginMove(next);
  } else {
    ++due_.frame;
  }
  deadline_ = moveStart_ + timing_.Due(due_.frame);
  if (made >= *deadline_) {
    // Sent so late that the next frame would be due at once: the rest of the play moves back by
    // the delay instead. Anything less late keeps the schedule.
    moveStart_ += made - (moveStart_ + timing_.Due(due_.frame - 1));
    deadline_ = moveStart_ + timing_.Due(due_.frame);
  }
}

}  // namespace tarvik
