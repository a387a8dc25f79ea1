// Joint rows: each slider and its value field follow each other; the key filter; "Default".

#include "panel/main.h"

#include <cstddef>

#include "base/decimal.h"

namespace tarvik {

void TForm1::TrackBarChange(int k) {
  JointRow& row = Joint(k);
  row.Value.SetText(IntToStr(row.TrackBar.Position()));
}

void TForm1::EditChange(int k) {
  JointRow& row = Joint(k);
  const int value = StrToInt(row.Value.Text());
  // Values outside the limits stay in the field as typed, so a Record can still store them.
  if (value >= startLowerLimit_ && value <= startUpperLimit_) {
    row.TrackBar.SetPosition(value);
  }
}

void TForm1::Edit15KeyPress(char& Key) {
  if (Key != Field::kBackspace && (Key < '0' || Key > '9')) {
    Key = 0;
  }
}

void TForm1::Button3Click() {
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].Value.SetText(IntToStr(Settings.DefaultPose[i]));
  }
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].TrackBar.SetPosition(Settings.DefaultPose[i]);
  }
}

}  // namespace tarvik
