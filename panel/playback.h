#pragma once
// Playing the pose list on the robot: when each pose and in-between pose is due. The schedule
// runs against absolute deadlines on the steady clock, so a late tick delays one move and never
// the ones after it; the panel does the moves.

#include <chrono>
#include <optional>

#include "store/side_settings.h"

namespace tarvik {

struct PlaySettings {
  static constexpr int kMinIntervalMs = 10;
  static constexpr int kMaxIntervalMs = 60000;
  static constexpr int kMaxSteps = 100;

  int intervalMs = 500;  // from one pose to the next
  int steps = 0;         // in-between poses on the way to each pose but the first
  bool loop = false;     // after the last line, on from the first

  friend bool operator==(const PlaySettings&, const PlaySettings&) = default;
};

// Values outside the ranges above are pulled into them.
PlaySettings Bounded(PlaySettings settings);
// From "play.interval", "play.steps" and "play.loop"; a key that is missing or does not hold a
// value in range keeps its default.
PlaySettings ReadPlaySettings(const SideSettings& side);
void WritePlaySettings(const PlaySettings& settings, SideSettings& side);

class PlaySchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // What is due: the pose of `line` when `step` is 0, else in-between pose `step` of the
  // settings' steps on the way to it.
  struct Move {
    int line = 0;
    int step = 0;
  };

  // The first move is `firstLine`'s own pose, due at `now`.
  void Start(const PlaySettings& settings, int firstLine, int lineCount, Clock::time_point now);
  void Stop() { deadline_.reset(); }

  [[nodiscard]] bool Active() const { return deadline_.has_value(); }
  // When the next move is due; nothing while stopped.
  [[nodiscard]] std::optional<Clock::time_point> Deadline() const { return deadline_; }
  [[nodiscard]] Move Due() const { return due_; }
  [[nodiscard]] const PlaySettings& Settings() const { return settings_; }

  // The due move was made at `now`. After the last line the play stops, unless it loops; a move
  // made more than one gap late moves the rest of the play back by as much, so that no two
  // moves go out together.
  void Advance(Clock::time_point now);

 private:
  [[nodiscard]] Clock::time_point SliceDue(int slice) const;

  PlaySettings settings_;
  int lineCount_ = 0;
  Move due_;
  Clock::time_point segmentStart_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace tarvik
