#pragma once
// The kinds of child window the panel is drawn with, beyond the system's own edits, buttons,
// trackbars, list box and combo box: the flat speed button, which never takes the focus, and the
// connection picture. Both report to their parent as buttons do, through WM_COMMAND.

#include <windows.h>

namespace tarvik::win32 {

inline constexpr const wchar_t* kSpeedButtonClass = L"TarvikSpeedButton";
inline constexpr const wchar_t* kPictureClass = L"TarvikPicture";

// Sent by a speed button: BN_CLICKED; by a picture: STN_DBLCLK.
// Sent by a field to its parent for each typed character (wParam: the field's identifier,
// lParam: the UTF-16 character); the parent answers 0 to discard it.
inline constexpr UINT kFieldKey = WM_APP + 1;
// Posted by a field whose focus went to another control of the same parent (wParam: its
// identifier), so that the check runs once the focus has moved.
inline constexpr UINT kFieldLeft = WM_APP + 2;

// A picture's colour is its window's GWLP_USERDATA: a SquareColour.
void RegisterControlClasses(HINSTANCE instance);

// The key filter's and focus-leave's way in: an edit that reports as above.
void WatchField(HWND edit);

}  // namespace tarvik::win32
