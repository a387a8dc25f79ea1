#pragma once
// The "Robot" window: the panel's robot in the pose shown (panel/robot_view.h) drawn with GDI,
// into a bitmap first so that a redraw never flickers. It keeps no state beyond the scene it last
// drew; its place and whether it is open go to the panel, which keeps them in "config.txt".

#include <windows.h>

#include "panel/robot_view.h"

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::win32 {

// The scene's polygons, lines, circles and texts, in that order, into `dc`.
void DrawRobotScene(HDC dc, const RobotScene& scene);

class RobotWindow {
 public:
  // The window is owned by `owner` and stands beside it unless the panel knows its place.
  RobotWindow(TForm1& form, HWND owner);
  ~RobotWindow();
  RobotWindow(const RobotWindow&) = delete;
  RobotWindow& operator=(const RobotWindow&) = delete;
  RobotWindow(RobotWindow&&) = delete;
  RobotWindow& operator=(RobotWindow&&) = delete;

  // Makes the window the first time, then shows it, active unless `activate` is false, as at
  // start, which shows again a window left open. A window the system will not make is a
  // tarvik::Error saying why.
  void Open(bool activate = true);
  // Redraws when what the scene shows has changed; the main window calls it after every refresh.
  void Follow();

  [[nodiscard]] HWND Handle() const { return window_; }
  // The scene as last drawn, and the pose it shows, for the tests; nothing before the first.
  [[nodiscard]] const RobotScene* LastScene() const { return drawn_ ? &view_.Last() : nullptr; }
  [[nodiscard]] const Pose& LastPose() const { return view_.LastPose(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void KeepPlace();
  [[nodiscard]] SIZE ClientSize() const;

  TForm1& form_;
  HWND owner_;
  HWND window_ = nullptr;
  RobotView view_;
  bool drawn_ = false;
};

}  // namespace tarvik::win32
