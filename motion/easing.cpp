#include "motion/easing.h"

#include <cstddef>

namespace tarvik {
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

double Eased(Easing easing, double x) {
  if (easing == Easing::kEaseInOut) {
    return x * x * (3.0 - 2.0 * x);
  }
  return x;
}

}  // namespace tarvik
