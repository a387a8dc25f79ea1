#pragma once
// Reading a position frame back into its six positions.

#include <string_view>

#include "link/frame.h"

namespace tarvik::cli {

// Each joint is base + 52 * high + low. Throws Error saying what is wrong when `text` is not
// exactly twelve letters of FrameAlphabet followed by the terminator.
Pose DecodeFrame(std::string_view text, int base);

}  // namespace tarvik::cli
