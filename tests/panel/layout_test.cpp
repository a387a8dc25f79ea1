// Where the window's controls stand, written out once by hand: both windows' tests walk the
// layout table and check that each control stands where it says, so this is where a place that
// moved shows.

#include "panel/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// Which layouts show a control.
enum class Shown { kBoth, kCalibrationOnly, kNeither };

// One control's place in the normal and in the calibration layout. A place is given for both even
// where the control is hidden in one of them, since the table is checked for both.
struct Expected {
  std::string name;
  Rect normal;
  Rect calibration;
  Shown shown = Shown::kBoth;
};

bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::vector<Expected> ExpectedPlaces() {
  std::vector<Expected> places;
  const auto both = [&](const std::string& name, Rect rect) {
    places.push_back({name, rect, rect});
  };
  // The normal place is filled in with the same rectangle although the control is hidden there.
  const auto calibrationOnly = [&](const std::string& name, Rect rect) {
    places.push_back({name, rect, rect, Shown::kCalibrationOnly});
  };
  for (int k = 1; k <= 6; ++k) {
    // Rows are 24 pixels apart, so row 6 is moved down by 120 and its Edit6 stands at 3 + 120 =
    // 123.
    const int r = 24 * (k - 1);
    const std::string n = std::to_string(k);
    // A 0 x 0 place is sized by its caption.
    both("Label" + n, {6, 8 + r, 0, 0});
    calibrationOnly("Edit" + std::to_string(8 + k), {3, 3 + r, 53, 21});
    // Each row takes four numbers: row 1 has SpeedButton5 to SpeedButton8 and row 6 has
    // SpeedButton25 to SpeedButton28. Numbers 1 to 4 belong to the buttons beside the list. The
    // fourth button of a row is one pixel narrower than the others.
    const int first = 5 + 4 * (k - 1);
    calibrationOnly("SpeedButton" + std::to_string(first), {57, 1 + r, 23, 22});
    calibrationOnly("SpeedButton" + std::to_string(first + 1), {81, 1 + r, 23, 22});
    calibrationOnly("SpeedButton" + std::to_string(first + 2), {105, 1 + r, 23, 22});
    calibrationOnly("SpeedButton" + std::to_string(first + 3), {129, 1 + r, 22, 22});
    // The slider is the only control whose place differs between the layouts. For calibration it
    // starts at 153 instead of 60, clear of the row's last button, which ends at 129 + 22 = 151.
    places.push_back({"TrackBar" + n, {60, 3 + r, 301, 25}, {153, 3 + r, 202, 25}});
    both("Edit" + n, {k <= 3 ? 363 : 364, 3 + r, 49, 21});
  }
  both("SpeedButton1", {5, 149, 23, 22});
  both("SpeedButton2", {5, 172, 23, 22});
  both("SpeedButton3", {5, 195, 23, 22});
  both("SpeedButton4", {5, 218, 23, 24});
  both("ListBox1", {32, 151, 217, 90});
  both("Label10", {262, 158, 0, 0});
  both("Edit7", {288, 155, 50, 21});
  both("Label12", {253, 179, 0, 0});
  both("ComboBox1", {288, 176, 65, 21});
  calibrationOnly("Label9", {268, 200, 0, 0});
  calibrationOnly("Edit15", {288, 197, 34, 21});
  calibrationOnly("Label8", {265, 220, 0, 0});
  calibrationOnly("Edit16", {288, 218, 34, 21});
  both("Image1", {356, 155, 57, 81});
  // The green square shares the red one's place and is shown only while connected.
  places.push_back({"Image2", {356, 155, 57, 81}, {356, 155, 57, 81}, Shown::kNeither});
  // Button number, left and top, in the order they stand on screen. Within a row the lefts are 58
  // apart, which leaves one pixel between buttons 57 wide.
  const std::vector<std::array<int, 3>> buttons = {
      {13, 6, 246},   {2, 64, 246},  {8, 122, 246}, {9, 180, 246}, {10, 238, 246},
      {7, 296, 246},  {6, 354, 246}, {4, 34, 266},  {5, 92, 266},  {12, 150, 266},
      {11, 208, 266}, {3, 266, 266}, {1, 324, 266}};
  for (const auto& [number, left, top] : buttons) {
    both("Button" + std::to_string(number), {left, top, 57, 20});
  }
  return places;
}

// The equal count, the unique names in the table and the lookup of every expected name work
// together: a control missing from either side, or listed twice in the table, makes one of them
// fail. A control added to the table therefore needs a line in ExpectedPlaces too.
TEST(Layout, PutsEveryControlWhereTheFormHadIt) {
  const std::vector<Expected> places = ExpectedPlaces();
  EXPECT_EQ(places.size(), kLayout.size());
  std::set<std::string_view> names;
  for (const ControlPlace& place : kLayout) {
    EXPECT_TRUE(names.insert(place.name).second) << place.name;
  }
  for (const Expected& expected : places) {
    SCOPED_TRACE(expected.name);
    const ControlPlace* place = FindPlace(expected.name);
    // Has to be an assertion that ends the test, as the lines below dereference the pointer.
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->normal == expected.normal);
    EXPECT_TRUE(place->calibration == expected.calibration);
    EXPECT_EQ(place->shownNormal, expected.shown == Shown::kBoth);
    EXPECT_EQ(place->shownCalibration, expected.shown != Shown::kNeither);
  }
  // A name that is not in the table gives a null pointer; the timer has no place in the window.
  EXPECT_EQ(FindPlace("Timer1"), nullptr);
}

}  // namespace
}  // namespace tarvik
