/*
 * Builds the SVG pieces the picture writers share. The header leaves the svg element open, so the
 * caller must append the closing tag.
 */
#include "cli/svg_text.h"

#include <array>
#include <cstdio>

#include "base/decimal.h"

namespace tarvik::cli {

std::string SvgStart(int width, int height) {
  const std::string w = IntToStr(width);
  const std::string h = IntToStr(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" +
         w + R"(" height=")" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"sans-serif\" font-size=\"11\">\n";
}

std::string SvgColour(PlotColour colour) {
  // Seven characters and the terminating zero: red 208, green 0, blue 0 gives "#d00000".
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text.data();
}

std::string SvgEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Tab and newline become "?" too. Without the cast, UTF-8 bytes from 0x80 up would count
        // as negative where char is signed and be lost.
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
  }
  return out;
}

}  // namespace tarvik::cli
