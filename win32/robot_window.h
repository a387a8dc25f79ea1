#pragma once
// The "Robot" window: the panel's robot in the pose shown (panel/robot_view.h) drawn with GDI.
// It keeps no state beyond the scene it last drew.

#include <windows.h>

#include "panel/robot_view.h"
#include "win32/side_window.h"

namespace tarvik {
class TForm1;
}  // namespace tarvik

namespace tarvik::win32 {

// The scene's polygons, lines, circles and texts, in that order, into `dc`.
void DrawRobotScene(HDC dc, const RobotScene& scene);

class RobotWindow : public SideWindow {
 public:
  // The window is owned by `owner` and stands beside it unless the panel knows its place.
  RobotWindow(TForm1& form, HWND owner);

  // Redraws when what the scene shows has changed; the main window calls it after every refresh.
  void Follow();

  // The scene as last drawn, and the pose it shows, for the tests; nothing before the first.
  [[nodiscard]] const RobotScene* LastScene() const { return drawn_ ? &view_.Last() : nullptr; }
  [[nodiscard]] const Pose& LastPose() const { return view_.LastPose(); }

 private:
  SIZE Compose(SIZE client) override;
  void Draw(HDC dc) const override;

  RobotView view_;
  bool drawn_ = false;
};

}  // namespace tarvik::win32
