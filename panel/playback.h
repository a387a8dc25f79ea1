#pragma once
// Playing the pose list on the robot: when each frame of each move is due. Every line is a move
// into its pose over the line's time; the frames of a move come from motion/motion_timing.h. The
// schedule runs against absolute deadlines on the steady clock, so a late tick delays one frame
// and never the ones after it; the panel works out the poses and sends them.

#include <chrono>
#include <optional>
#include <vector>

#include "motion/motion_timing.h"
#include "motion/play_settings.h"

namespace tarvik {

class PlaySchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // What is due: frame `frame` of the `frames` of the move into the pose of `line`; the pose
  // itself when frame == frames.
  struct Move {
    int line = 0;
    int frame = 1;
    int frames = 1;
  };

  // `timesMs` holds each line's time into its pose. The first move, into `firstLine`'s pose,
  // starts at `now`; its first frame is due as that move's timing says.
  void Start(const PlaySettings& settings, std::vector<int> timesMs, int firstLine, int baud,
             Clock::time_point now);
  void Stop() { deadline_.reset(); }

  [[nodiscard]] bool Active() const { return deadline_.has_value(); }
  // When the next frame is due; nothing while stopped.
  [[nodiscard]] std::optional<Clock::time_point> Deadline() const { return deadline_; }
  [[nodiscard]] Move Due() const { return due_; }
  // The line whose move is under way, and how far into it the play is at `now`: between 0 and
  // the move's time. Nothing while stopped.
  struct Progress {
    int line = 0;
    Clock::duration intoMove{};
  };
  [[nodiscard]] std::optional<Progress> ProgressAt(Clock::time_point now) const;
  [[nodiscard]] const PlaySettings& Settings() const { return settings_; }

  // The due frame was sent at `now`. After the last line the play stops, unless it loops; a
  // frame sent so late that the next would be due at once moves the rest of the play back by as
  // much, so that no two frames go out together.
  void Advance(Clock::time_point now);

 private:
  void BeginMove(int line);

  PlaySettings settings_;
  std::vector<int> timesMs_;
  int baud_ = 0;
  Move due_;
  MoveTiming timing_;
  Clock::time_point moveStart_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace tarvik
