#pragma once
// The "Motion" window: the panel's plot of the pose list (panel/motion_view.h) drawn with GDI,
// into a bitmap first so that a redraw never flickers. It keeps no state beyond the plot it last
// drew; a click on a pose selects that line through the panel, and its place goes to the panel,
// which keeps it in "config.txt".

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

#include "panel/motion_view.h"

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::win32 {

// The plot's grid, ticks, curves, marks and legend into `dc`, with the range's columns shaded and
// the time cursor, when there are.
void DrawMotionPlot(HDC dc, const MotionPlot& plot,
                    const std::optional<std::pair<int, int>>& range = std::nullopt,
                    std::optional<int> cursor = std::nullopt);

class MotionWindow {
 public:
  // `run` is the main window's way of running a command under the panel's dispatcher, with a
  // refresh after it. The window is owned by `owner` and stands beside it unless the panel knows
  // its place.
  MotionWindow(TForm1& form, std::function<void(const std::function<void()>&)> run, HWND owner);
  ~MotionWindow();
  MotionWindow(const MotionWindow&) = delete;
  MotionWindow& operator=(const MotionWindow&) = delete;
  MotionWindow(MotionWindow&&) = delete;
  MotionWindow& operator=(MotionWindow&&) = delete;

  // Makes the window the first time, then shows it, active unless `activate` is false, as at
  // start, which shows again a window left open. A window the system will not make is a
  // tarvik::Error saying why.
  void Open(bool activate = true);
  // Redraws when what the plot shows has changed; the main window calls it after every refresh.
  // While a play is under way it also follows the play by itself.
  void Follow();

  [[nodiscard]] HWND Handle() const { return window_; }
  // The plot as last drawn, for the tests to click where a pose is.
  [[nodiscard]] const MotionPlot* LastPlot() const { return drawn_ ? &view_.Last() : nullptr; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void KeepPlace();
  [[nodiscard]] SIZE ClientSize() const;

  TForm1& form_;
  std::function<void(const std::function<void()>&)> run_;
  HWND owner_;
  HWND window_ = nullptr;
  MotionView view_;
  bool drawn_ = false;
  // While a play is under way, its moment moves on between the panel's refreshes.
  bool followingPlay_ = false;
  static constexpr UINT_PTR kPlayTimer = 1;
  static constexpr UINT kPlayRedrawMs = 40;
};

}  // namespace tarvik::win32
