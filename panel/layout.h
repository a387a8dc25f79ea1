#pragma once
// Where every control of the window stands, in pixels of the client area, in both layouts. No
// toolkit: each front end builds its widgets by walking this table, finding each control by name
// (TForm1::FindControl), and the panel takes its own design state (visibility, slider placement)
// from it too.
//
// The table is in creation order: a later control is drawn over an earlier one where they overlap
// (a row's name field over its caption) and comes after it in the keyboard's tab order.

#include <array>
#include <cstddef>
#include <string_view>

namespace tarvik {

struct Rect {
  int left = 0;
  int top = 0;
  // 0 x 0: the control is sized by its caption; only the position is fixed.
  int width = 0;
  int height = 0;
};

struct ControlPlace {
  std::string_view name;
  Rect normal;
  Rect calibration;
  bool shownNormal = true;
  // Shown in the calibration layout ("-k").
  bool shownCalibration = true;
};

inline constexpr int kClientWidth = 416;
inline constexpr int kClientHeight = 289;
// Every line of the pose list is this high.
inline constexpr int kListLineHeight = 13;

namespace layout_detail {

inline constexpr int kRowPitch = 24;
inline constexpr std::size_t kPlaceCount = 76;

constexpr ControlPlace Both(std::string_view name, Rect rect) { return {name, rect, rect}; }
constexpr ControlPlace CalibrationOnly(std::string_view name, Rect rect) {
  return {name, rect, rect, false, true};
}
constexpr Rect Down(Rect rect, int row) {
  return {rect.left, rect.top + kRowPitch * row, rect.width, rect.height};
}

constexpr std::array<ControlPlace, kPlaceCount> MakeLayout() {
  constexpr std::array<std::string_view, 6> captions = {"Label1", "Label2", "Label3",
                                                        "Label4", "Label5", "Label6"};
  constexpr std::array<std::string_view, 6> names = {"Edit9",  "Edit10", "Edit11",
                                                     "Edit12", "Edit13", "Edit14"};
  constexpr std::array<std::string_view, 24> calibrationButtons = {
      "SpeedButton5",  "SpeedButton6",  "SpeedButton7",  "SpeedButton8",  "SpeedButton9",
      "SpeedButton10", "SpeedButton11", "SpeedButton12", "SpeedButton13", "SpeedButton14",
      "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19",
      "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton24",
      "SpeedButton25", "SpeedButton26", "SpeedButton27", "SpeedButton28"};
  // Min, Max, Def, Res of the first row.
  constexpr std::array<Rect, 4> calibrationPlaces = {
      {{57, 1, 23, 22}, {81, 1, 23, 22}, {105, 1, 23, 22}, {129, 1, 22, 22}}};
  constexpr std::array<std::string_view, 6> sliders = {"TrackBar1", "TrackBar2", "TrackBar3",
                                                       "TrackBar4", "TrackBar5", "TrackBar6"};
  constexpr std::array<std::string_view, 6> values = {"Edit1", "Edit2", "Edit3",
                                                      "Edit4", "Edit5", "Edit6"};
  struct ButtonPlace {
    std::string_view name;
    int left;
    int top;
  };
  constexpr std::array<ButtonPlace, 13> buttons = {{
      {"Button13", 6, 246},
      {"Button2", 64, 246},
      {"Button8", 122, 246},
      {"Button9", 180, 246},
      {"Button10", 238, 246},
      {"Button7", 296, 246},
      {"Button6", 354, 246},
      {"Button4", 34, 266},
      {"Button5", 92, 266},
      {"Button12", 150, 266},
      {"Button11", 208, 266},
      {"Button3", 266, 266},
      {"Button1", 324, 266},
  }};

  std::array<ControlPlace, kPlaceCount> places{};
  std::size_t n = 0;
  // Captions first: each row's name field covers its caption in the calibration layout.
  for (int row = 0; row < 6; ++row) {
    places[n++] = Both(captions[static_cast<std::size_t>(row)], Down({6, 8, 0, 0}, row));
  }
  places[n++] = Both("Label10", {262, 158, 0, 0});
  places[n++] = Both("Label12", {253, 179, 0, 0});
  places[n++] = CalibrationOnly("Label9", {268, 200, 0, 0});
  places[n++] = CalibrationOnly("Label8", {265, 220, 0, 0});
  for (int row = 0; row < 6; ++row) {
    const auto r = static_cast<std::size_t>(row);
    places[n++] = CalibrationOnly(names[r], Down({3, 3, 53, 21}, row));
    for (std::size_t i = 0; i < calibrationPlaces.size(); ++i) {
      places[n++] = CalibrationOnly(calibrationButtons[4 * r + i], Down(calibrationPlaces[i], row));
    }
    places[n++] = {sliders[r], Down({60, 3, 301, 25}, row), Down({153, 3, 202, 25}, row)};
    places[n++] = Both(values[r], Down({row < 3 ? 363 : 364, 3, 49, 21}, row));
  }
  places[n++] = Both("SpeedButton1", {5, 149, 23, 22});
  places[n++] = Both("SpeedButton2", {5, 172, 23, 22});
  places[n++] = Both("SpeedButton3", {5, 195, 23, 22});
  places[n++] = Both("SpeedButton4", {5, 218, 23, 24});
  places[n++] = Both("ListBox1", {32, 151, 217, 90});
  places[n++] = Both("Edit7", {288, 155, 50, 21});
  places[n++] = Both("ComboBox1", {288, 176, 65, 21});
  places[n++] = CalibrationOnly("Edit15", {288, 197, 34, 21});
  places[n++] = CalibrationOnly("Edit16", {288, 218, 34, 21});
  // The red and the green square share a place; the panel shows one of them.
  places[n++] = Both("Image1", {356, 155, 57, 81});
  places[n++] = {"Image2", {356, 155, 57, 81}, {356, 155, 57, 81}, false, false};
  for (const ButtonPlace& button : buttons) {
    places[n++] = Both(button.name, {button.left, button.top, 57, 20});
  }
  return places;
}

}  // namespace layout_detail

inline constexpr std::array<ControlPlace, layout_detail::kPlaceCount> kLayout =
    layout_detail::MakeLayout();
// Every place filled: the last one is the last button's.
static_assert(kLayout.back().name == "Button1");

// The label that names a control: a screen reader names the control by it, which on Windows
// means the label comes right before its control among the window's children.
struct Caption {
  std::string_view label;
  std::string_view control;
};
inline constexpr std::array<Caption, 10> kCaptions = {{
    {"Label1", "TrackBar1"},
    {"Label2", "TrackBar2"},
    {"Label3", "TrackBar3"},
    {"Label4", "TrackBar4"},
    {"Label5", "TrackBar5"},
    {"Label6", "TrackBar6"},
    {"Label10", "Edit7"},
    {"Label12", "ComboBox1"},
    {"Label9", "Edit15"},
    {"Label8", "Edit16"},
}};

// The label of a control; nullptr for a control that has none.
constexpr const Caption* FindCaption(std::string_view control) {
  for (const Caption& caption : kCaptions) {
    if (caption.control == control) {
      return &caption;
    }
  }
  return nullptr;
}
constexpr bool IsCaption(std::string_view label) {
  for (const Caption& caption : kCaptions) {
    if (caption.label == label) {
      return true;
    }
  }
  return false;
}

// nullptr for a control that has no place (the timer).
constexpr const ControlPlace* FindPlace(std::string_view name) {
  for (const ControlPlace& place : kLayout) {
    if (place.name == name) {
      return &place;
    }
  }
  return nullptr;
}

}  // namespace tarvik
