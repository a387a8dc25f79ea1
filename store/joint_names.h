#pragma once
// The joints' names as calibration stores them (Windows-1251, up to ten characters), for what
// shows them outside the window: tarvik-cli's exports and the virtual robot's labels.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/joints.h"

namespace tarvik {

// Windows-1251 text as UTF-8; the one byte the code page leaves undefined (0x98) becomes U+FFFD.
std::string Utf8FromWindows1251(std::string_view text);

// The names set in calibration, as UTF-8. Nothing for a joint whose name is still the one a new
// record gives it ("SERVO 3"), holds only spaces, or is the name of a joint before it: each name
// given is one a reader can tell its joint by.
std::array<std::optional<std::string>, kJointCount> SetJointNames(
    const std::array<std::string, kJointCount>& stored);

}  // namespace tarvik
