/*
 * Reads the screen's vertical dpi once, with 96 as the fallback, and scales by it: at 144 dpi, 10
 * pixels become 15.
 */
#include "win32/screen_scale.h"

namespace tarvik::win32 {

int ScreenDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int read = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
      ReleaseDC(nullptr, screen);
    }
    return read > 0 ? read : USER_DEFAULT_SCREEN_DPI;
  }();
  return dpi;
}

int Scaled(int pixels) { return MulDiv(pixels, ScreenDpi(), USER_DEFAULT_SCREEN_DPI); }

}  // namespace tarvik::win32
