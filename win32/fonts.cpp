#include "win32/fonts.h"

#include <array>
#include <map>

#include "win32/screen_scale.h"

namespace tarvik::win32 {
namespace {

HFONT MakeFont(int height, int weight, const std::wstring& face) {
  HFONT font =
      CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  // Out of GDI objects: the system's own font still draws every caption, if less like ours.
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int CALLBACK NoteFound(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metric*/, DWORD /*type*/,
                       LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// One font of each dpi, made when first asked for.
HFONT AtDpi(std::map<int, HFONT>& made, int dpi, int height, int weight, const std::wstring& face) {
  HFONT& font = made[dpi];
  if (font == nullptr) {
    font = MakeFont(ScaledTo(height, dpi), weight, face);
  }
  return font;
}

}  // namespace

HFONT UiFont() {
  static std::map<int, HFONT> made;
  return AtDpi(made, ScreenDpi(), kUiFontHeight, FW_NORMAL, L"Tahoma");
}

std::wstring ModeButtonFace() {
  // Heavy serifs that come with Windows, then those a Linux machine running Wine usually has.
  static constexpr std::array<const wchar_t*, 5> kFaces = {
      L"Cooper Black", L"Bookman Old Style", L"Georgia", L"DejaVu Serif", L"Liberation Serif"};
  for (const wchar_t* face : kFaces) {
    if (Installed(face)) {
      return face;
    }
  }
  return L"Times New Roman";
}

HFONT ModeButtonFont() {
  static std::map<int, HFONT> made;
  static const std::wstring face = ModeButtonFace();
  return AtDpi(made, ScreenDpi(), kModeFontHeight, FW_HEAVY, face);
}

}  // namespace tarvik::win32
