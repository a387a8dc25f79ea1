#pragma once
// A pose left for right: joint 1 trades places with 6, 2 with 5, 3 with 4. Each joint is put as far
// from its own default position as its partner was from its partner's. Equal offsets on both legs
// make a symmetric pose, as the virtual robot draws them; a robot whose two legs turn the other
// way round takes the offset with its sign turned.

#include "link/frame.h"
#include "motion/config_keys.h"

namespace tarvik {

enum class MirrorTurn {
  kSame,      // equal offsets on both legs are a symmetric pose
  kOpposite,  // an offset on one leg is matched by the opposite offset on the other
};

// The config.txt key that holds the turn: on for kOpposite.
inline constexpr FlagKey kMirrorOppositeKey{"mirror.opposite"};

// Unclamped: each joint's range is its slider's to apply.
[[nodiscard]] Pose MirroredPose(const Pose& pose, const Pose& defaults, MirrorTurn turn);

}  // namespace tarvik
