#pragma once
// What the pictures tarvik-cli writes share: the opening of a standalone SVG file, its colours,
// and text made safe to stand in it.

#include <string>
#include <string_view>

#include "motion/motion_plot.h"

namespace tarvik::cli {

// The XML declaration (UTF-8) and the opening <svg> tag of a picture `width` x `height` pixels,
// in the font its texts are written in.
std::string SvgStart(int width, int height);

// "#rrggbb".
std::string SvgColour(PlotColour colour);

// UTF-8 `text` as text content or an attribute value: the five characters XML reserves escaped,
// and the control characters XML 1.0 cannot hold at all made "?".
std::string SvgEscaped(std::string_view text);

}  // namespace tarvik::cli
