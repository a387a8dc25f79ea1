#pragma once
// The window's layout is drawn in pixels at 96 dpi; on a screen of more dots per inch every
// place, size and font is scaled by the window's dpi / 96, so that the window looks as it does at
// 96 dpi, only sharper. The program declares itself aware of each monitor's dpi (its manifest),
// so Windows leaves the scaling to it rather than stretching a 96-dpi picture, and tells the
// window when it is moved to a monitor of another dpi; the window then scales anew.

#include <windows.h>

namespace tarvik::win32 {

// The dpi the main window draws at: the system's until the window says otherwise; 96 when the
// program is not dpi aware.
int ScreenDpi();
// The window now draws at `dpi` (a move to a monitor of another dpi).
void SetScreenDpi(int dpi);

// `pixels` at 96 dpi, at the window's dpi; rounded to the nearest pixel.
int Scaled(int pixels);
// `pixels` at 96 dpi, at `dpi`.
int ScaledTo(int pixels, int dpi);

inline RECT ScaledPlace(int left, int top, int width, int height) {
  return {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
}

}  // namespace tarvik::win32
