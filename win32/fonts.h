#pragma once
// The window's two faces: "Tahoma" 8 pt with the Cyrillic character set for everything, and the
// heavy serif of the mode buttons. Created once, kept until the process ends.

#include <windows.h>

#include <string>

namespace tarvik::win32 {

inline constexpr int kUiFontHeight = -11;    // 8 pt at 96 dpi
inline constexpr int kModeFontHeight = -19;  // the glyphs' height in pixels

HFONT UiFont();
HFONT ModeButtonFont();

// "Cooper Black" where it is installed, else the first heavy serif of a short list the system has.
std::wstring ModeButtonFace();

}  // namespace tarvik::win32
