#pragma once
// The connection pictures: a red or a green glossy square, 50 x 50, drawn stretched to fill.

#include <windows.h>

namespace tarvik::win32 {

enum class SquareColour { Red, Green };

void DrawGlossySquare(HDC target, const RECT& place, SquareColour colour);

}  // namespace tarvik::win32
