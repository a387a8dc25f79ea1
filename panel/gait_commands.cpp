// Editing a gait in few keys: a pose put in at the selected place, a line doubled, lines moved
// either way, and the sliders' pose mirrored left for right.

#include <cstddef>
#include <string>

#include "base/decimal.h"
#include "motion/robot_body_settings.h"
#include "panel/main.h"
#include "panel/mirror.h"
#include "store/pose_line.h"

namespace tarvik {

void TForm1::Insert1Click() {
  StopPlay();
  const int selected = ListBox1.ItemIndex();
  const int at = selected < 0 ? ListBox1.Count() : selected;
  ListBox1.Insert(at, FormatPoseLine(ValueTexts()));
  ListBox1.SetItemIndex(at);
  ListHistory.Inserted(ListBox1, at, selected);
}

void TForm1::Duplicate1Click() {
  StopPlay();
  const int selected = ListBox1.ItemIndex();
  if (selected < 0) {
    return;
  }
  // A copy, time and all: the view of the line would not outlive the Insert.
  const std::string line(ListBox1.Line(selected));
  ListBox1.Insert(selected + 1, line);
  ListBox1.SetItemIndex(selected + 1);
  ListHistory.Inserted(ListBox1, selected + 1, selected);
}

void TForm1::MoveUp1Click() { Button10Click(); }

void TForm1::MoveDown1Click() {
  StopPlay();
  const int selected = ListBox1.ItemIndex();
  if (selected < 0 || selected + 1 >= ListBox1.Count()) {
    return;
  }
  // Moving a line down is moving the one below it up.
  const std::string below(ListBox1.Line(selected + 1));
  ListBox1.Delete(selected + 1);
  ListBox1.Insert(selected, below);
  ListBox1.SetItemIndex(selected + 1);
  ListHistory.MovedUp(ListBox1, selected + 1, selected);
}

RobotBody TForm1::CurrentBody() const {
  RobotBody body = Body;
  const Pose straight = StraightPose(Settings);
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    body.joints.at(k).straight = straight.at(k);
  }
  return body;
}

void TForm1::Mirror1Click() {
  const Pose mirrored = MirroredPose(SliderPositions(), CurrentBody());
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    Slider& slider = joints_[i].TrackBar;
    slider.SetPosition(mirrored[i]);
    // The field shows where the slider could go: a joint clamps to its range.
    joints_[i].Value.SetText(IntToStr(slider.Position()));
  }
}

void TForm1::MirrorOpposite1Click() { Body.mirrorOpposite = !Body.mirrorOpposite; }

}  // namespace tarvik
