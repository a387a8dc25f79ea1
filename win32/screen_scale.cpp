/*
 * Holds one dpi for the whole process, read from the screen at first use and replaced by
 * SetScreenDpi, and scales 96-dpi lengths by it.
 */
#include "win32/screen_scale.h"

namespace tarvik::win32 {
namespace {

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int read = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) {
    ReleaseDC(nullptr, screen);
  }
  return read > 0 ? read : USER_DEFAULT_SCREEN_DPI;
}

int& CurrentDpi() {
  static int dpi = SystemDpi();
  return dpi;
}

}  // namespace

int ScreenDpi() { return CurrentDpi(); }

void SetScreenDpi(int dpi) { CurrentDpi() = dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI; }

int Scaled(int pixels) { return ScaledTo(pixels, ScreenDpi()); }

// MulDiv keeps a 64-bit product and rounds: 5 pixels at 144 dpi are 7.5, giving 8.
int ScaledTo(int pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

}  // namespace tarvik::win32
