// Calibration: each joint's travel range and default pose, and the two limits.

#include "panel/main.h"

#include "base/decimal.h"
#include "link/frame.h"

namespace tarvik {

namespace {

constexpr int kHighestLimit = 3000;

long long FieldValue(const Field& field) { return StrToInt(field.Text()); }

}  // namespace

void TForm1::MinClick(int k) {
  Slider& slider = Joint(k).TrackBar;
  slider.SetMin(slider.Position());
}

void TForm1::MaxClick(int k) {
  Slider& slider = Joint(k).TrackBar;
  slider.SetMax(slider.Position());
}

void TForm1::DefClick(int k) {
  Settings.DefaultPose[static_cast<std::size_t>(k - 1)] = Stored16(Joint(k).TrackBar.Position());
}

void TForm1::ResClick(int k) {
  JointRow& row = Joint(k);
  row.TrackBar.SetMin(StrToInt(Edit15.Text()));
  row.TrackBar.SetMax(StrToInt(Edit16.Text()));
  const long long lower = FieldValue(Edit15);
  const long long upper = FieldValue(Edit16);
  const long long mid = (upper - lower) / 2 + lower;
  Settings.DefaultPose[static_cast<std::size_t>(k - 1)] = Stored16(mid);
  row.TrackBar.SetPosition(static_cast<int>(mid));
  row.Value.SetText(IntToStr(mid));
}

// The limit checks read the fields' current texts at every test, as wide numbers so that no
// difference of two typed values can overflow.
void TForm1::Edit15Exit() {
  const auto reset = [this] { Edit15.SetText(IntToStr(startLowerLimit_)); };
  if (Edit15.Text().empty()) {
    reset();
  }
  if (FieldValue(Edit15) > kHighestLimit) {
    reset();
  }
  if (FieldValue(Edit16) - FieldValue(Edit15) > kMaxFrameOffset) {
    reset();
  }
  if (FieldValue(Edit16) < FieldValue(Edit15)) {
    reset();
  }
}

void TForm1::Edit16Exit() {
  const auto reset = [this] { Edit16.SetText(IntToStr(startUpperLimit_)); };
  if (Edit16.Text().empty()) {
    reset();
  }
  if (FieldValue(Edit16) > kHighestLimit) {
    reset();
  }
  if (FieldValue(Edit16) - FieldValue(Edit15) > kMaxFrameOffset) {
    reset();
  }
  if (FieldValue(Edit16) < FieldValue(Edit15)) {
    reset();
  }
}

}  // namespace tarvik
