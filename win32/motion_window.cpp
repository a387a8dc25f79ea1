/*
 * Paints the plot of the pose list with GDI and turns mouse, wheel and key messages into calls on
 * view_, which holds the plot and the state of a drag. Compose asks view_ for a plot to suit the
 * client area, and Draw paints the one view_ made last, with at most one tip over it. Presses,
 * drags, releases, cursor steps and zooms go through run_, so the panel's dispatcher sees them as
 * commands, and each is followed by a repaint request. Follow repaints when the plot has gone
 * stale; the main window calls it after a refresh, and a timer calls it while a play is under way.
 */
#include "win32/motion_window.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motion/top_speed.h"
#include "panel/main.h"
#include "win32/fonts.h"
#include "win32/side_window.h"
#include "win32/text_1251.h"

namespace tarvik::win32 {
namespace {

COLORREF ColourOf(PlotColour colour) { return RGB(colour.red, colour.green, colour.blue); }

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Text(HDC dc, int x, int y, UINT align, const std::wstring& text) {
  // The alignment stays set in the DC after the call, so each text sets its own and nothing may
  // count on a default.
  SetTextAlign(dc, align);
  TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Widens char by char, which is right only for plain ASCII such as tick numbers; joint names,
// speed notes and drag tips go through Widen instead.
std::wstring Ascii(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

namespace {

// What a drag changes, in a box beside the pose and inside the plot.
void DrawTip(HDC dc, const MotionPlot& plot, const DragTip& tip) {
  // Measured with the font already selected in the DC, so this must run after DrawMotionPlot,
  // which selects UiFont and sets the transparent background.
  const std::wstring text = Widen(tip.text);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const int width = extent.cx + 8;
  const int height = extent.cy + 4;
  // Keeps the box inside the plot: with a plot 400 wide, a box 60 wide and the pose at 380, the
  // wanted 390 becomes 340. The inner max keeps the upper bound from falling below 0, which
  // std::clamp does not allow, when the box is larger than the plot.
  const int left = std::clamp(tip.at.x + 10, 0, std::max(0, plot.width - width));
  const int top = std::clamp(tip.at.y - 8 - height, 0, std::max(0, plot.height - height));
  const Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0x40, 0x40, 0x40)));
  const Selected brush(dc, CreateSolidBrush(RGB(0xff, 0xff, 0xe1)));
  Rectangle(dc, left, top, left + width, top + height);
  SetTextColor(dc, RGB(0x40, 0x40, 0x40));
  Text(dc, left + 4, top + 2, TA_LEFT | TA_TOP, text);
}

}  // namespace

// Paints from back to front, so the order of the steps decides what covers what: shaded bands,
// grid, frame, gaps, curves, notches and notes, then the play line, the cursor and the legend.
void DrawMotionPlot(HDC dc, const MotionPlot& plot, const std::optional<std::pair<int, int>>& range,
                    std::optional<int> cursor) {
  const PlotArea& area = plot.area;
  RECT all{0, 0, plot.width, plot.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, UiFont());

  // FillRect leaves out the right and bottom edges, hence the larger numbers on those sides: a
  // range of column 100 alone fills 97 to 103.
  if (range) {
    // The range's columns and a few either side, so a range of one line shows too.
    RECT band{range->first - 3, area.top, range->second + 4, area.bottom + 1};
    HBRUSH brush = CreateSolidBrush(RGB(0xff, 0xee, 0xc6));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  // After the range's band, so the selected line still shows when it lies inside the range.
  if (plot.selectedX) {
    RECT band{*plot.selectedX - 1, area.top, *plot.selectedX + 2, area.bottom + 1};
    HBRUSH brush = CreateSolidBrush(RGB(0xc6, 0xe0, 0xff));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  {
    const Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0xe0, 0xe0, 0xe0)));
    for (const PlotTick& tick : plot.positionTicks) {
      Line(dc, area.left, tick.at, area.right, tick.at);
    }
    for (const PlotTick& tick : plot.timeTicks) {
      Line(dc, tick.at, area.top, tick.at, area.bottom);
    }
  }
  {
    const Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80)));
    // Without the hollow brush the frame's Rectangle would fill its inside and wipe out the bands
    // and the grid.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right + 1, area.bottom + 1);
  }

  SetTextColor(dc, RGB(0x40, 0x40, 0x40));
  for (const PlotTick& tick : plot.positionTicks) {
    Text(dc, area.left - 4, tick.at - 6, TA_RIGHT | TA_TOP, Ascii(tick.text));
  }
  for (std::size_t i = 0; i < plot.timeTicks.size(); ++i) {
    // The last label ends at its tick instead of being centred on it, so it does not run past the
    // plot's right side; a lone tick stays centred.
    const bool last = i + 1 == plot.timeTicks.size() && i > 0;
    Text(dc, plot.timeTicks[i].at, area.bottom + 4, (last ? TA_RIGHT : TA_CENTER) | TA_TOP,
         Ascii(plot.timeTicks[i].text));
  }

  if (!plot.gaps.empty()) {
    // CreatePen gives dotted lines only at a width of one, and the transparent background set
    // above leaves the spaces between the dots unpainted.
    const Selected pen(dc, CreatePen(PS_DOT, 1, RGB(0xd0, 0, 0)));
    for (const int x : plot.gaps) {
      Line(dc, x, area.top, x, area.bottom);
    }
  }

  std::vector<POINT> points;
  // The order holds indices into curves; a curve later in it is painted over the earlier ones.
  for (const std::size_t k : plot.drawOrder) {
    const PlotCurve& curve = plot.curves[k];
    const COLORREF colour = ColourOf(curve.colour);
    {
      // The one-pixel pen is stroked pixel by pixel; a wider one is outlined segment by segment
      // and joined as one shape, whose cost grows with every crossing of a jagged curve.
      const Selected pen(dc, CreatePen(PS_SOLID, 1, colour));
      // Each run is a polyline of its own, so no line is drawn across the break between two runs.
      for (const std::vector<PlotPoint>& run : curve.runs) {
        points.clear();
        for (const PlotPoint& point : run) {
          points.push_back({point.x, point.y});
        }
        // Polyline needs two points and leaves out the last pixel, so a lone point gets a
        // neighbour one to the right and shows as a single pixel.
        if (points.size() == 1) {
          points.push_back({points[0].x + 1, points[0].y});
        }
        Polyline(dc, points.data(), static_cast<int>(points.size()));
      }
    }
    if (!curve.dots.empty()) {
      const Selected pen(dc, CreatePen(PS_SOLID, 1, colour));
      const Selected brush(dc, CreateSolidBrush(colour));
      for (const PlotPoint& dot : curve.dots) {
        // The right and bottom of the box are left out: a dot at 50 spans 48 to 52, centred on its
        // point.
        Ellipse(dc, dot.x - 2, dot.y - 2, dot.x + 3, dot.y + 3);
      }
    }
  }
  // A pose that tips over: a red notch at the top edge, over its column and the curves.
  if (!plot.tipping.empty()) {
    const HBRUSH red = CreateSolidBrush(RGB(0xd0, 0, 0));
    for (const int x : plot.tipping) {
      const RECT notch{x - 1, area.top, x + 2, area.top + 6};
      FillRect(dc, &notch, red);
    }
    DeleteObject(red);
  }

  // A move faster than a joint's top speed: an orange notch at the bottom edge, and the moves
  // named from the top of the curves down, as many as fit in half their height.
  if (!plot.tooFast.empty()) {
    const HBRUSH orange = CreateSolidBrush(RGB(0xe0, 0x70, 0));
    for (const int x : plot.tooFast) {
      const RECT notch{x - 1, area.bottom - 5, x + 2, area.bottom + 1};
      FillRect(dc, &notch, orange);
    }
    DeleteObject(orange);
  }
  {
    constexpr int kNoteRow = 14;
    SetTextColor(dc, RGB(0xb0, 0x50, 0));
    int y = area.top + 8;
    // Half the height of the curves divided by the row height: an area 300 high has room for 150 /
    // 14, so 10 rows.
    for (const std::string& note : SpeedNoteRows(plot, (area.bottom - area.top) / 2 / kNoteRow)) {
      Text(dc, area.left + 4, y, TA_LEFT | TA_TOP, Widen(note));
      y += kNoteRow;
    }
  }

  if (plot.playX) {
    const Selected pen(dc, CreatePen(PS_SOLID, 2, RGB(0, 0x90, 0)));
    Line(dc, *plot.playX, area.top, *plot.playX, area.bottom);
  }
  if (cursor) {
    const Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0xd0, 0x60, 0)));
    // Runs a little below the frame, which tells the cursor from the play line even where both
    // stand in one column.
    Line(dc, *cursor, area.top, *cursor, area.bottom + 4);
  }

  SetTextColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(0x60, 0x60, 0x60));
  for (const PlotLabel& time : plot.lineTimes) {
    Text(dc, time.at.x, time.at.y, TA_CENTER | TA_BASELINE, Ascii(time.text));
  }

  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    // The legend, the hidden flags and the curves are matched by index, so the three must stay
    // equally long and in the same order.
    const PlotPoint at = plot.legend[k];
    RECT swatch{at.x, at.y - 4, at.x + 12, at.y + 4};
    HBRUSH brush = CreateSolidBrush(ColourOf(plot.curves[k].colour));
    // A hidden joint's swatch is an outline and its name grey: a click shows it again.
    if (plot.hidden[k]) {
      FrameRect(dc, &swatch, brush);
      SetTextColor(dc, RGB(0xa0, 0xa0, 0xa0));
    } else {
      FillRect(dc, &swatch, brush);
      SetTextColor(dc, RGB(0, 0, 0));
    }
    DeleteObject(brush);
    Text(dc, at.x + 16, at.y - 6, TA_LEFT | TA_TOP, Widen(plot.curves[k].name));
  }
  if (!plot.note.empty()) {
    RECT middle{area.left, area.top, area.right, area.bottom};
    const std::wstring note = Ascii(plot.note);
    // DrawTextW places text correctly only with left and top alignment, and the texts above may
    // have left another one set.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    DrawTextW(dc, note.c_str(), static_cast<int>(note.size()), &middle,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// The form is kept by reference and must outlive this window.
MotionWindow::MotionWindow(TForm1& form, std::function<void(const std::function<void()>&)> run,
                           HWND owner)
    : SideWindow("Motion", owner, form.MotionPlace, form.MotionOpen,
                 {kMotionWindowWidth, kMotionWindowHeight, kMinPlotWidth, kMinPlotHeight}),
      form_(form),
      run_(std::move(run)),
      view_(form) {}

void MotionWindow::Follow() {
  HWND window = Handle();
  if (window == nullptr) {
    return;
  }
  const bool following = form_.Playing() && IsWindowVisible(window) != FALSE;
  // The timer is touched only when the state changes. Setting it anew at every refresh would
  // restart its 40 ms each time, and refreshes coming faster than that would hold off the tick.
  if (following != followingPlay_) {
    if (following) {
      SetTimer(window, kPlayTimer, kPlayRedrawMs, nullptr);
    } else {
      KillTimer(window, kPlayTimer);
    }
    followingPlay_ = following;
  }
  // Checked after the timer's part, so that a window hidden during a play still gets its timer
  // stopped.
  if (IsWindowVisible(window) == FALSE) {
    return;
  }
  const SIZE size = ClientSize();
  if (view_.Stale(size.cx, size.cy)) {
    // No erase is asked for, since DrawMotionPlot fills the whole plot with white itself.
    InvalidateRect(window, nullptr, FALSE);
  }
}

// Returns the size of the plot view_ made, which need not equal the client area. Setting drawn_ is
// what lets LastPlot hand the plot out.
SIZE MotionWindow::Compose(SIZE client) {
  const MotionPlot& plot = view_.Plot(client.cx, client.cy);
  drawn_ = true;
  return {plot.width, plot.height};
}

void MotionWindow::Draw(HDC dc) const {
  const MotionPlot& plot = view_.Last();
  DrawMotionPlot(dc, plot, view_.RangeColumns(), view_.CursorX());
  // The tip of a drag takes precedence; the hover tip is drawn only when there is none.
  if (const std::optional<DragTip> tip = view_.Tip()) {
    DrawTip(dc, plot, *tip);
  } else if (hover_) {
    DrawTip(dc, plot, *hover_);
  }
}

LRESULT MotionWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = Handle();
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      const bool shift = (wParam & MK_SHIFT) != 0;
      run_([this, x, y, shift] {
        view_.Press(x, y, shift);
        // Only a press that began a drag captures the mouse, so the moves and the release still
        // arrive when the pointer leaves the window.
        if (view_.Dragging()) {
          SetCapture(Handle());
        }
      });
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    // The main window's PreTranslate offers keys to the menu's accelerators first, so only those
    // no shortcut took arrive here. GetKeyState is negative while a key is down.
    case WM_KEYDOWN:
      // Left and Right step the time cursor from pose to pose.
      if ((wParam == VK_LEFT || wParam == VK_RIGHT) && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_SHIFT) >= 0) {
        run_([this, right = wParam == VK_RIGHT] { view_.StepCursor(right ? 1 : -1); });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      // Ctrl+plus and Ctrl+minus zoom in time about the plot's middle.
      if (GetKeyState(VK_CONTROL) < 0 && (wParam == VK_OEM_PLUS || wParam == VK_ADD ||
                                          wParam == VK_OEM_MINUS || wParam == VK_SUBTRACT)) {
        const bool out = wParam == VK_OEM_MINUS || wParam == VK_SUBTRACT;
        const int middle = (view_.Last().area.left + view_.Last().area.right) / 2;
        run_([this, out, middle] { view_.Zoom(out ? -1 : 1, middle); });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSEWHEEL: {
      // The wheel zooms in time about the moment under the pointer, a notch a step.
      const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // Unlike the other mouse messages, the wheel's carries screen coordinates, which view_ could
      // not match to the plot.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &at);
      // The division drops part notches: a delta of 240 gives two steps, one of 60 gives none and
      // asks for no repaint.
      if (steps != 0) {
        run_([this, steps, x = at.x] { view_.Zoom(steps, x); });
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      if (view_.Dragging() && (wParam & MK_LBUTTON) != 0) {
        run_([this, x, y] { view_.DragTo(x, y); });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      // The pose under the pointer names its line's time, until the pointer leaves it.
      std::optional<DragTip> hover;
      if (const std::optional<std::string> text = view_.HoverText(x, y)) {
        hover = DragTip{*text, {x, y}};
        // A leave request is used up by the one message it brings, so it is made again with each
        // move over a pose.
        TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&leave);
      }
      // Only the text is compared, so moving about on one pose repaints nothing and the tip stays
      // where it first appeared.
      if (hover.has_value() != hover_.has_value() || (hover && hover->text != hover_->text)) {
        hover_ = std::move(hover);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_.reset();
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      // The drag must be finished before the capture is let go: ReleaseCapture sends
      // WM_CAPTURECHANGED, and a drag still open then would be cancelled.
      if (view_.Dragging()) {
        run_([this] { view_.Release(); });
        InvalidateRect(window, nullptr, FALSE);
      }
      if (GetCapture() == window) {
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // The pointer taken away mid-drag (another window, a box): the drag changes nothing.
      if (view_.Dragging()) {
        view_.CancelDrag();
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_TIMER:
      // The tick that finds the play over, or the window hidden, stops the timer itself.
      Follow();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace tarvik::win32
