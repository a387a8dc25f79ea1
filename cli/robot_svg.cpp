/*
 * Writes a robot scene out as one SVG string, appended to from the XML header to the closing tag.
 * Shape coordinates are copied as the scene holds them, so layout and scaling must be done
 * beforehand. SVG paints in document order: the white background has to come first, and circles
 * and texts cover the polygons and lines written before them.
 */
#include "cli/robot_svg.h"

#include <string_view>

#include "base/decimal.h"
#include "cli/svg_text.h"

namespace tarvik::cli {
namespace {

// The scene's texts are its own ASCII words and numbers; anything outside printable ASCII is still
// made "?", so the picture is always UTF-8.
std::string Escaped(std::string_view text) {
  std::string ascii(text);
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) > 0x7e) {
      c = '?';
    }
  }
  return SvgEscaped(ascii);
}

std::string Num(int value) { return IntToStr(value); }

std::string Point(PlotPoint p) { return Num(p.x) + "," + Num(p.y); }

}  // namespace

std::string TipsText(const RobotBalance& balance) {
  return "tips over: the weight is " + IntToStr(balance.outsideMm) + " mm outside " +
         balance.support;
}

std::string RobotSvg(const RobotScene& scene, const std::string& title) {
  std::string svg = SvgStart(scene.width, scene.height);
  svg += "<title>" + Escaped(title) + "</title>\n";
  svg += "<desc>" +
         Escaped(scene.balance.tips ? TipsText(scene.balance)
                                    : "stands: the weight is over " + scene.balance.support) +
         "</desc>\n";
  svg += "<rect width=\"" + Num(scene.width) + "\" height=\"" + Num(scene.height) +
         "\" fill=\"#ffffff\"/>\n";
  for (const ScenePolygon& polygon : scene.polygons) {
    svg += "<polygon points=\"";
    for (std::size_t i = 0; i < polygon.points.size(); ++i) {
      // One space parts the pairs and none leads, as in "10,20 30,40".
      svg += (i == 0 ? "" : " ") + Point(polygon.points[i]);
    }
    svg += "\" fill=\"" + SvgColour(polygon.fill) + "\" stroke=\"" + SvgColour(polygon.outline) +
           "\"/>\n";
  }
  for (const SceneLine& line : scene.lines) {
    svg += "<line x1=\"" + Num(line.from.x) + "\" y1=\"" + Num(line.from.y) + "\" x2=\"" +
           Num(line.to.x) + "\" y2=\"" + Num(line.to.y) + "\" stroke=\"" + SvgColour(line.colour) +
           "\" stroke-width=\"" + Num(line.width) + "\" stroke-linecap=\"round\"/>\n";
  }
  for (const SceneCircle& circle : scene.circles) {
    svg += "<circle cx=\"" + Num(circle.centre.x) + "\" cy=\"" + Num(circle.centre.y) + "\" r=\"" +
           Num(circle.radius) + "\" fill=\"" + SvgColour(circle.fill) + "\" stroke=\"" +
           SvgColour(circle.outline) + "\"";
    // Joints count from 1; a circle with 0 or less is drawn without the data attributes.
    if (circle.joint > 0) {
      // The std::string makes the + a concatenation; two plain literals cannot be added.
      svg += std::string(" data-view=\"") +
             (circle.view == RobotViewName::kFront ? "front" : "side") + "\" data-joint=\"" +
             Num(circle.joint) + "\"";
    }
    svg += "/>\n";
  }
  for (const SceneText& text : scene.texts) {
    // The scene's point is the text's left end on its middle line; SVG's y is the baseline.
    svg += "<text x=\"" + Num(text.at.x) + "\" y=\"" + Num(text.at.y + 4) + "\" fill=\"" +
           SvgColour(text.colour) + "\">" + Escaped(text.text) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace tarvik::cli
