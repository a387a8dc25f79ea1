#pragma once
// The robot in a pose as a standalone SVG picture: what tarvik-cli robot writes. Each joint's
// circle carries data-view ("front" or "side") and data-joint (1..6), so other tools can find it.

#include <string>

#include "motion/robot_scene.h"

namespace tarvik::cli {

// `title` is ASCII (the picture is declared UTF-8).
std::string RobotSvg(const RobotScene& scene, const std::string& title);

// "tips over: the weight is 23 mm outside the left sole", for a balance that tips.
std::string TipsText(const RobotBalance& balance);

}  // namespace tarvik::cli
