#pragma once
// The window's style, fonts, colours and the two connection pictures, made at start from what
// this machine has, so that no image or font file has to ship with the program.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace tarvik::window {

// The style, fonts and menu bar the fixed layout is drawn for, set on the QApplication before
// any window is made.
void ApplyLook();

// The double arrow that would stand for menus cut off at the menu bar's end, drawn rather than
// read from an image file: Fusion's own is a file whose format is found by loading every
// image-format plugin, at each start, for an arrow this fixed menu bar never shows.
QIcon ExtensionArrow(Qt::Orientation orientation);

// Registers Tahoma from Wine's font folder when the system's font list lacks it. Needs a
// QGuiApplication; harmless to call more than once.
void LoadFonts();

// Tahoma 8 pt at 96 dpi (11 px), or the nearest sans serif this machine has.
QFont UiFont();
// The heavy serif of the mode buttons' one-character captions, 19 px.
QFont ModeButtonFont();

// The background of fields, the speed box and the pose list.
inline const QColor kFieldBackground{0xc0, 0xc0, 0xc0};
// A field whose text needs a look (panel's Field::Marked): the grey tinted red.
inline const QColor kMarkedFieldBackground{0xf0, 0xa0, 0xa0};
// The text of a disabled field, Windows' grey for it, still readable on kFieldBackground.
inline const QColor kDisabledText{0x6d, 0x6d, 0x6d};
// The window's and labels' background, a menu colour that does not depend on the style.
inline const QColor kMenuColour{0xf0, 0xf0, 0xf0};

inline constexpr int kPictureSize = 50;
// A square of the given colour with a light, lit-from-above sheen.
QPixmap GlossySquare(const QColor& base);
QPixmap RedSquare();
QPixmap GreenSquare();

}  // namespace tarvik::window
