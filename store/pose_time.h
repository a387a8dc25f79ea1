#pragma once
// A pose line's time: an optional seventh number, the milliseconds to move into the pose from
// the one before, written after the six positions as " 900,". Readers of six values never see
// it, so a timed line loads, replays and sends exactly as an untimed one.

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr int kMaxPoseTimeMs = 600000;

struct PoseTime {
  enum class Kind {
    kNone,  // nothing but spaces after the sixth position
    kSet,   // a time in 0..kMaxPoseTimeMs, followed by a separator
    kBad,   // anything else in the seventh place
  };
  Kind kind = Kind::kNone;
  int ms = 0;           // kSet only
  std::string problem;  // kBad only: what is wrong, for the user

  [[nodiscard]] std::optional<int> Ms() const {
    return kind == Kind::kSet ? std::optional<int>(ms) : std::nullopt;
  }
};

// The seventh place of `line`. A line with fewer than six separated values has no time.
PoseTime ReadPoseTime(std::string_view line);

// What follows the sixth position's separator, as it stands (" 900," for a timed line): what an
// edit that replaces the six positions keeps.
std::string_view PoseLineTail(std::string_view line);

// `line` with its seventh place (the number after the sixth separator, with the separator after
// it) replaced: " <ms>," or nothing at all; a line whose seventh place holds no number gains one
// before the rest. Every other byte stays. A line without six separated values is returned
// unchanged.
std::string WithPoseTime(std::string_view line, std::optional<int> ms);

}  // namespace tarvik
