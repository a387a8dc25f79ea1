#include "motion/easing.h"

namespace tarvik {
namespace {

constexpr std::string_view kLinearName = "linear";
constexpr std::string_view kEaseInOutName = "ease-in-out";

}  // namespace

std::string_view EasingName(Easing easing) {
  return easing == Easing::kEaseInOut ? kEaseInOutName : kLinearName;
}

std::optional<Easing> EasingNamed(std::string_view name) {
  if (name == kLinearName) {
    return Easing::kLinear;
  }
  if (name == kEaseInOutName) {
    return Easing::kEaseInOut;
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
