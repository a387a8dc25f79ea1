#pragma once
// A motion's plot as a standalone SVG picture: what tarvik-cli plot writes.

#include <string>

#include "motion/motion_plot.h"

namespace tarvik::cli {

// One <path> per joint, its name in the legend, the time axis in seconds. Names are written as the
// record holds them, Windows-1251, which the XML declaration says.
std::string PlotSvg(const MotionPlot& plot);

}  // namespace tarvik::cli
