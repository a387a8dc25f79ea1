/*
 * Paints a shaded red or green square with plain GDI fills, one row at a time. The square is
 * composed at a fixed size in an off-screen bitmap, then stretched onto the place asked for, so
 * the shading is the same at any size and no half-drawn state shows.
 */
#include "win32/glossy_square.h"

#include <algorithm>

namespace tarvik::win32 {
namespace {

constexpr int kSide = 50;

struct Shade {
  int red;
  int green;
  int blue;
};

// Step 0 gives `from` and step `steps` gives `to`. Halfway down the red body, step 23 of 46, red
// goes from 255 towards 176 and comes to 216.
COLORREF Mix(Shade from, Shade to, int step, int steps) {
  const auto mix = [&](int a, int b) { return a + (b - a) * step / std::max(steps, 1); };
  return RGB(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

// FillRect leaves out the right and bottom edges, so y to y + 1 is a single row.
void Band(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT band{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &band, brush);
  DeleteObject(brush);
}

// Dark rim, a body shading from light to deep, and a soft highlight across the upper half.
void DrawSquare(HDC dc, SquareColour colour) {
  const bool red = colour == SquareColour::Red;
  const Shade rim = red ? Shade{96, 0, 0} : Shade{0, 72, 0};
  const Shade light = red ? Shade{255, 96, 96} : Shade{112, 240, 112};
  const Shade deep = red ? Shade{176, 0, 0} : Shade{0, 150, 0};
  Band(dc, 0, 0, kSide, kSide, RGB(rim.red, rim.green, rim.blue));
  constexpr int kRim = 2;
  for (int y = kRim; y < kSide - kRim; ++y) {
    Band(dc, kRim, y, kSide - kRim, y + 1, Mix(light, deep, y - kRim, kSide - 2 * kRim));
  }
  constexpr Shade kWhite{255, 255, 255};
  constexpr int kGlossRows = 18;
  for (int y = 0; y < kGlossRows; ++y) {
    // Narrower towards the bottom, and fading into the body.
    const int inset = 5 + y / 4;
    const Shade under{GetRValue(Mix(light, deep, y + 4, kSide)),
                      GetGValue(Mix(light, deep, y + 4, kSide)),
                      GetBValue(Mix(light, deep, y + 4, kSide))};
    Band(dc, inset, 4 + y, kSide - inset, 5 + y, Mix(kWhite, under, y + 6, kGlossRows + 6));
  }
}

}  // namespace

void DrawGlossySquare(HDC target, const RECT& place, SquareColour colour) {
  HDC dc = CreateCompatibleDC(target);
  // Made from the target, because a new memory context holds a monochrome bitmap and would give a
  // colourless one.
  HBITMAP bitmap = CreateCompatibleBitmap(target, kSide, kSide);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DrawSquare(dc, colour);
  SetStretchBltMode(target, HALFTONE);
  StretchBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top, dc,
             0, 0, kSide, kSide, SRCCOPY);
  // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace tarvik::win32
