#pragma once
// How a move speeds up and slows down between its two poses: the share of the way covered at each
// share of the move's time. Named as config.txt and the command line write them.
//
// Integers only, in 16-bit fixed point, so that the board's player (tarvik-cli export --format
// c-player) works out every frame with the very same arithmetic in 32-bit unsigned longs: for
// positions 0..65535 and moves of up to 65535 frames no step here exceeds 2^32, and the PC's
// wider integers give the board's results exactly.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik {

enum class Easing {
  kLinear,     // the same speed all the way: e(x) = x
  kEaseInOut,  // smoothstep, e(x) = 3x^2 - 2x^3: starts and ends at rest, fastest halfway
};

// Each easing's name, in the order of the enum.
inline constexpr std::array<std::string_view, 2> kEasingNames = {"linear", "ease-in-out"};

// "linear" or "ease-in-out".
std::string_view EasingName(Easing easing);
// The easing of that name; nothing for any other text.
std::optional<Easing> EasingNamed(std::string_view name);

// The whole way in the fixed point of EasedShare.
inline constexpr std::uint64_t kWholeShare = 65536;

// The share of the way, 0..kWholeShare / 2, at frame `frame` of `frames`, for a frame in the first
// half of its move (0 <= 2 * frame <= frames); the second half mirrors it, as both curves are
// symmetric. Linear: frame / frames. Ease-in-out: x = frame / frames, then x^2 and
// x^2 (3 - 2x), each rounded to the nearest 1/65536.
std::uint64_t EasedShare(Easing easing, std::uint64_t frame, std::uint64_t frames);

// `distance` * share / kWholeShare, rounded to the nearest integer with halves up.
std::uint64_t ShareOf(std::uint64_t distance, std::uint64_t share);

}  // namespace tarvik
