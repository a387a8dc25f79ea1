#pragma once
// The names the file layers give a new file before it is renamed over its target, and how a
// leftover one is recognised. Private to the file layers.

#include <optional>
#include <string_view>

namespace tarvik {

inline constexpr std::string_view kTemporaryPrefix = ".tarvik-";
inline constexpr std::string_view kTemporarySuffix = ".new";
// Tries for a free temporary name before the folder's own refusal is reported.
inline constexpr int kNameAttempts = 100;
// Links followed to find a target, as many as Linux follows itself.
inline constexpr int kMaxLinkHops = 40;

// The process that wrote a temporary named `name`, or nothing when the name is not exactly one
// the file layers make: ".tarvik-<process>-<n>.new", both numbers decimal without a leading zero.
// Names of earlier versions are not recognised: nothing tells their writers' state.
std::optional<long long> TemporaryWriter(std::string_view name);

}  // namespace tarvik
