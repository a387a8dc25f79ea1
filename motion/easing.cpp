/*
 * Turns a frame number into a share of the way, then a share into a distance, rounding at each
 * step.
 */
#include "motion/easing.h"

#include <cstddef>

namespace tarvik {
namespace {

constexpr std::uint64_t kHalfUnit = kWholeShare / 2;

// a * b / kWholeShare, rounded to the nearest.
std::uint64_t Scaled(std::uint64_t a, std::uint64_t b) { return (a * b + kHalfUnit) / kWholeShare; }

}  // namespace

std::string_view EasingName(Easing easing) {
  return kEasingNames.at(static_cast<std::size_t>(easing));
}

std::optional<Easing> EasingNamed(std::string_view name) {
  for (std::size_t i = 0; i < kEasingNames.size(); ++i) {
    if (kEasingNames.at(i) == name) {
      return static_cast<Easing>(i);
    }
  }
  return std::nullopt;
}

std::uint64_t EasedShare(Easing easing, std::uint64_t frame, std::uint64_t frames) {
  // `frames` must not be 0; half of it is added first so that the division rounds to the nearest.
  const std::uint64_t x = (frame * kWholeShare + frames / 2) / frames;
  if (easing == Easing::kLinear) {
    return x;
  }
  const std::uint64_t square = Scaled(x, x);
  // Frame 1 of 4: x is 16384, square 4096, and 4096 * 163840 / 65536 gives 10240.
  return Scaled(square, 3 * kWholeShare - 2 * x);
}

std::uint64_t ShareOf(std::uint64_t distance, std::uint64_t share) {
  return Scaled(distance, share);
}

}  // namespace tarvik
