#pragma once
// The window's layout is drawn in pixels at 96 dpi; on a screen of more dots per inch every
// place, size and font is scaled by the screen's dpi / 96, so that the window looks as it does at
// 96 dpi, only sharper. The program declares itself aware of the system's dpi (its manifest), so
// Windows leaves the scaling to it rather than stretching a 96-dpi picture.

#include <windows.h>

namespace tarvik::win32 {

// The screen's dots per inch as the program sees them: 96 when the program is not dpi aware.
int ScreenDpi();

// `pixels` at 96 dpi, on this screen; rounded to the nearest pixel.
int Scaled(int pixels);

inline RECT ScaledPlace(int left, int top, int width, int height) {
  return {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
}

}  // namespace tarvik::win32
