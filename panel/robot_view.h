#pragma once
// What the "Robot" window shows of the panel: the robot's body (motion/robot_body.h) drawn in the
// pose the user is looking at (motion/robot_scene.h). That is the sliders' pose while they move
// and while a play moves them, and the selected line's pose once a line is selected, in the list
// or in the Motion window: whichever of the two changed last. Both windows draw it; the scene is
// laid out again only when the pose, the body or the size changes.

#include <optional>

#include "link/frame.h"
#include "motion/robot_body.h"
#include "motion/robot_scene.h"
#include "panel/window_place.h"

namespace tarvik {

class TForm1;

// The size it first opens at, and its keys in "config.txt".
inline constexpr int kRobotWindowWidth = 400;
inline constexpr int kRobotWindowHeight = 300;
inline constexpr SideWindowKeys kRobotWindowKeys{
    NumberKey{"robotview.left"}, NumberKey{"robotview.top"}, NumberKey{"robotview.width"},
    NumberKey{"robotview.height"}, FlagKey{"robotview.open"}};

// Where the Robot window's drawing area opens (SideWindowPlace), at its usual size.
[[nodiscard]] WindowPlace RobotWindowPlace(const std::optional<WindowPlace>& kept,
                                           const SideScreens& screens);

class RobotView {
 public:
  explicit RobotView(const TForm1& form) : form_(form) {}

  // The scene for a drawing area of `width` x `height` pixels, as the panel stands now.
  const RobotScene& Scene(int width, int height);
  // Whether Scene would give something else than it gave last: the front end repaints only then.
  [[nodiscard]] bool Stale(int width, int height) const;
  // The scene as Scene last gave it, and the pose it shows.
  [[nodiscard]] const RobotScene& Last() const { return scene_; }
  [[nodiscard]] const Pose& LastPose() const { return pose_; }

 private:
  enum class Source { kSliders, kLine };
  // What the panel showed when the scene was last laid out.
  struct Seen {
    Pose sliders{};
    int selected = -1;
  };

  [[nodiscard]] Pose Sliders() const;
  [[nodiscard]] Source SourceNow(const Pose& sliders, int selected) const;
  [[nodiscard]] Pose PoseOf(Source source, const Pose& sliders, int selected) const;

  const TForm1& form_;
  std::optional<Seen> seen_;
  Source source_ = Source::kSliders;
  Pose pose_{};
  RobotBody body_;
  RobotScene scene_;
};

}  // namespace tarvik
