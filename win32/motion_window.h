#pragma once
// The "Motion" window: the panel's plot of the pose list (panel/motion_view.h) drawn with GDI.
// It keeps no state beyond the plot it last drew; a click on a pose selects that line through the
// panel.

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

#include "panel/motion_view.h"
#include "win32/side_window.h"

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::win32 {

// The plot's grid, ticks, curves, marks and legend into `dc`, with the range's columns shaded and
// the time cursor, when there are.
void DrawMotionPlot(HDC dc, const MotionPlot& plot,
                    const std::optional<std::pair<int, int>>& range = std::nullopt,
                    std::optional<int> cursor = std::nullopt);

class MotionWindow : public SideWindow {
 public:
  // `run` is the main window's way of running a command under the panel's dispatcher, with a
  // refresh after it. The window is owned by `owner` and stands beside it unless the panel knows
  // its place.
  MotionWindow(TForm1& form, std::function<void(const std::function<void()>&)> run, HWND owner);

  // Redraws when what the plot shows has changed; the main window calls it after every refresh.
  // While a play is under way it also follows the play by itself.
  void Follow();

  // The plot as last drawn, for the tests to click where a pose is.
  [[nodiscard]] const MotionPlot* LastPlot() const { return drawn_ ? &view_.Last() : nullptr; }
  // The tip the pointer's pose shows while nothing is dragged.
  [[nodiscard]] const std::optional<DragTip>& HoverTip() const { return hover_; }

 private:
  SIZE Compose(SIZE client) override;
  void Draw(HDC dc) const override;
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

  TForm1& form_;
  std::function<void(const std::function<void()>&)> run_;
  MotionView view_;
  bool drawn_ = false;
  // The time of the pose under the pointer while nothing is dragged, drawn as the drag's tip is.
  std::optional<DragTip> hover_;
  // While a play is under way, its moment moves on between the panel's refreshes.
  bool followingPlay_ = false;
  static constexpr UINT_PTR kPlayTimer = 1;
  static constexpr UINT kPlayRedrawMs = 40;
};

}  // namespace tarvik::win32
