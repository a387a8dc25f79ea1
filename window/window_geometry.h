#pragma once
// Where the window's controls stand, in pixels of the client area (left, top, width, height).

#include <array>

namespace tarvik::window {

inline constexpr int kRowPitch = 24;
inline constexpr int kSliderTop = 3;
inline constexpr int kSliderHeight = 25;
inline constexpr int kLineHeight = 13;
inline constexpr int kButtonWidth = 57;
inline constexpr int kButtonHeight = 20;

constexpr int RowOffset(int k) { return kRowPitch * (k - 1); }

// The calibration buttons of each row, in panel order: Min, Max, Def, Res.
inline constexpr std::array<int, 4> kCalibrationLefts = {57, 81, 105, 129};
inline constexpr std::array<int, 4> kCalibrationWidths = {23, 23, 23, 22};

struct ButtonPlace {
  int number;
  int left;
  int top;
};
inline constexpr std::array<ButtonPlace, 13> kButtonPlaces = {{
    {13, 6, 246},
    {2, 64, 246},
    {8, 122, 246},
    {9, 180, 246},
    {10, 238, 246},
    {7, 296, 246},
    {6, 354, 246},
    {4, 34, 266},
    {5, 92, 266},
    {12, 150, 266},
    {11, 208, 266},
    {3, 266, 266},
    {1, 324, 266},
}};

}  // namespace tarvik::window
