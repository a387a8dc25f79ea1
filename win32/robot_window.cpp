/*
 * Paints a RobotScene with GDI and shows it in a side window. On each repaint the base class calls
 * Compose, which has view_ build the scene for the client size, and then Draw, which paints what
 * view_ last built, so Compose has to come first. Follow draws nothing itself: it marks the window
 * for repainting when view_ finds its scene stale, and the next WM_PAINT does the work.
 */
#include "win32/robot_window.h"

#include <string>
#include <vector>

#include "panel/main.h"
#include "win32/fonts.h"
#include "win32/side_window.h"

namespace tarvik::win32 {
namespace {

COLORREF ColourOf(PlotColour colour) { return RGB(colour.red, colour.green, colour.blue); }

// Converts in two passes: the first, without a buffer, returns the number of UTF-16 units, and the
// second fills a string of that size. The length is passed explicitly, so no terminator is
// counted; an empty text returns early because MultiByteToWideChar fails on a length of zero.
std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

}  // namespace

void DrawRobotScene(HDC dc, const RobotScene& scene) {
  RECT all{0, 0, scene.width, scene.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  std::vector<POINT> points;
  for (const ScenePolygon& polygon : scene.polygons) {
    points.clear();
    for (const PlotPoint& point : polygon.points) {
      points.push_back({point.x, point.y});
    }
    // Pen and brush last for one pass of the loop, and each is selected out of the dc before it is
    // deleted.
    const Selected pen(dc, CreatePen(PS_SOLID, 1, ColourOf(polygon.outline)));
    const Selected brush(dc, CreateSolidBrush(ColourOf(polygon.fill)));
    Polygon(dc, points.data(), static_cast<int>(points.size()));
  }
  for (const SceneLine& line : scene.lines) {
    // A pen wider than a pixel ends round, as the Qt window's lines do.
    const Selected pen(dc, CreatePen(PS_SOLID, line.width, ColourOf(line.colour)));
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
  }
  for (const SceneCircle& circle : scene.circles) {
    const Selected pen(dc, CreatePen(PS_SOLID, 1, ColourOf(circle.outline)));
    const Selected brush(dc, CreateSolidBrush(ColourOf(circle.fill)));
    const int r = circle.radius;
    // Ellipse leaves out the right and bottom edges of its box, hence the + 1: centre 10 and
    // radius 3 pass 7 and 14, covering pixels 7 to 13.
    Ellipse(dc, circle.centre.x - r, circle.centre.y - r, circle.centre.x + r + 1,
            circle.centre.y + r + 1);
  }
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ oldFont = SelectObject(dc, UiFont());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // On its middle line: the baseline half the letters' height below it.
  const int down = (metrics.tmAscent - metrics.tmDescent) / 2;
  // With TA_BASELINE the y given to TextOutW is the baseline: an ascent of 13 and a descent of 3
  // make `down` 5, so the font's height runs from y - 8 to y + 8.
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  for (const SceneText& text : scene.texts) {
    SetTextColor(dc, ColourOf(text.colour));
    const std::wstring wide = FromUtf8(text.text);
    TextOutW(dc, text.at.x, text.at.y + down, wide.c_str(), static_cast<int>(wide.size()));
  }
  SelectObject(dc, oldFont);
}

RobotWindow::RobotWindow(TForm1& form, HWND owner)
    : SideWindow("Robot", owner, form.RobotPlace, form.RobotOpen,
                 {kRobotWindowWidth, kRobotWindowHeight, kMinSceneWidth, kMinSceneHeight}),
      view_(form) {}

void RobotWindow::Follow() {
  if (Handle() == nullptr || IsWindowVisible(Handle()) == FALSE) {
    return;
  }
  const SIZE size = ClientSize();
  if (view_.Stale(size.cx, size.cy)) {
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

SIZE RobotWindow::Compose(SIZE client) {
  const RobotScene& scene = view_.Scene(client.cx, client.cy);
  drawn_ = true;
  return {scene.width, scene.height};
}

void RobotWindow::Draw(HDC dc) const { DrawRobotScene(dc, view_.Last()); }

}  // namespace tarvik::win32
