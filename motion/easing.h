#pragma once
// How a move speeds up and slows down between its two poses: the share of the way covered at each
// share of the move's time. Named as config.txt and the command line write them.

#include <array>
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

// The share of the way at share `x` of the time, 0 <= x <= 1.
double Eased(Easing easing, double x);

}  // namespace tarvik
