#pragma once
// The window's two faces: "Tahoma" 8 pt with the Cyrillic character set for everything, and the
// heavy serif of the mode buttons, each at the window's dpi. Each is created once for each dpi
// asked for, and kept until the process ends (a monitor or two: a few fonts).

#include <windows.h>

#include <string>

namespace tarvik::win32 {

inline constexpr int kUiFontHeight = -11;    // 8 pt at 96 dpi
inline constexpr int kModeFontHeight = -19;  // the glyphs' height in pixels at 96 dpi

// At the main window's dpi (screen_scale.h), which the windows beside it draw at too.
HFONT UiFont();
HFONT ModeButtonFont();

// "Cooper Black" where it is installed, else the first heavy serif of a short list the system has.
std::wstring ModeButtonFace();

}  // namespace tarvik::win32
