#include "cli/plot_svg.h"

#include <string_view>

#include "base/decimal.h"
#include "cli/svg_text.h"
#include "store/joint_names.h"

namespace tarvik::cli {
namespace {

// Text content and attribute values, from the Windows-1251 the joints' names are kept in to the
// UTF-8 the file is written in (the byte the code page leaves undefined becomes U+FFFD).
std::string Escaped(std::string_view windows1251) {
  return SvgEscaped(Utf8FromWindows1251(windows1251));
}

std::string Num(int value) { return IntToStr(value); }

void Line(std::string& svg, int x1, int y1, int x2, int y2) {
  svg += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
         Num(y2) + "\"/>\n";
}

// The text is escaped here, so callers pass it raw; the anchor is not, so it must be a plain SVG
// keyword.
void Text(std::string& svg, int x, int y, std::string_view anchor, std::string_view text) {
  svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + std::string(anchor) +
         "\">" + Escaped(text) + "</text>\n";
}

}  // namespace

std::string PlotSvg(const MotionPlot& plot) {
  const PlotArea& area = plot.area;
  std::string svg = SvgStart(plot.width, plot.height);
  svg += "<title>Motion: " + SecondsText(plot.totalMs) + " s</title>\n";
  svg += "<rect width=\"" + Num(plot.width) + "\" height=\"" + Num(plot.height) +
         "\" fill=\"#ffffff\"/>\n";

  svg += "<g stroke=\"#e0e0e0\">\n";
  for (const PlotTick& tick : plot.positionTicks) {
    Line(svg, area.left, tick.at, area.right, tick.at);
  }
  for (const PlotTick& tick : plot.timeTicks) {
    Line(svg, tick.at, area.top, tick.at, area.bottom);
  }
  svg += "</g>\n";
  svg += "<rect x=\"" + Num(area.left) + "\" y=\"" + Num(area.top) + "\" width=\"" +
         Num(area.right - area.left) + "\" height=\"" + Num(area.bottom - area.top) +
         "\" fill=\"none\" stroke=\"#808080\"/>\n";

  svg += "<g fill=\"#404040\">\n";
  for (const PlotTick& tick : plot.positionTicks) {
    Text(svg, area.left - 4, tick.at + 4, "end", tick.text);
  }
  for (std::size_t i = 0; i < plot.timeTicks.size(); ++i) {
    const PlotTick& tick = plot.timeTicks[i];
    const bool last = i + 1 == plot.timeTicks.size();
    Text(svg, tick.at, area.bottom + 14, last && i > 0 ? "end" : "middle", tick.text);
  }
  svg += "</g>\n";

  // Unreadable lines: a dashed red mark across the plot.
  if (!plot.gaps.empty()) {
    svg += "<g stroke=\"#d00000\" stroke-dasharray=\"3 2\">\n";
    for (const int x : plot.gaps) {
      Line(svg, x, area.top, x, area.bottom);
    }
    svg += "</g>\n";
  }

  for (const PlotCurve& curve : plot.curves) {
    const std::string colour = SvgColour(curve.colour);
    svg += R"(<path fill="none" stroke=")" + colour +
           R"(" stroke-width="1.5" stroke-linejoin="round" d=")";
    for (const std::vector<PlotPoint>& run : curve.runs) {
      char command = 'M';
      for (const PlotPoint& point : run) {
        svg += command;
        svg += Num(point.x) + " " + Num(point.y) + " ";
        command = 'L';
      }
      // A run of one pose is a dot of the stroke's width.
      if (run.size() == 1) {
        svg += "h0 ";
      }
    }
    if (svg.back() == ' ') {
      svg.pop_back();
    }
    svg += "\"><title>" + Escaped(curve.name) + "</title></path>\n";
    if (!curve.dots.empty()) {
      // The line numbered from 1, as the list and check number it; the joint from 1 as well.
      const std::string joint = Num(static_cast<int>(&curve - plot.curves.data()) + 1);
      svg += "<g fill=\"" + colour + "\">\n";
      for (const PlotDot& dot : curve.dots) {
        svg += R"(<circle cx=")" + Num(dot.x) + R"(" cy=")" + Num(dot.y) +
               R"(" r="2.5" data-line=")" + IntToStr(static_cast<long long>(dot.line) + 1) +
               R"(" data-joint=")" + joint + "\"/>\n";
      }
      svg += "</g>\n";
    }
  }

  // A pose that tips over: a red notch at the top edge, over its column and the curves.
  if (!plot.tipping.empty()) {
    svg += "<g fill=\"#d00000\"><title>tips over</title>\n";
    for (const int x : plot.tipping) {
      svg += "<rect x=\"" + Num(x - 1) + "\" y=\"" + Num(area.top) + R"(" width="3" height="6"/>)" +
             "\n";
    }
    svg += "</g>\n";
  }

  if (!plot.lineTimes.empty()) {
    svg += "<g fill=\"#606060\" font-size=\"9\">\n";
    for (const PlotLabel& time : plot.lineTimes) {
      Text(svg, time.at.x, time.at.y, "middle", time.text);
    }
    svg += "</g>\n";
  }

  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const PlotPoint at = plot.legend[k];
    svg += "<rect x=\"" + Num(at.x) + "\" y=\"" + Num(at.y - 4) + R"(" width="12" height="8")" +
           " fill=\"" + SvgColour(plot.curves[k].colour) + "\"/>\n";
    Text(svg, at.x + 16, at.y + 4, "start", plot.curves[k].name);
  }
  if (!plot.note.empty()) {
    Text(svg, (area.left + area.right) / 2, (area.top + area.bottom) / 2, "middle", plot.note);
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace tarvik::cli
