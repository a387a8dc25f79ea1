/*
 * Runs three window procedures: one for a flat button, one for a picture, and a subclass laid over
 * existing edit controls. What changes from window to window is kept in the window itself, so one
 * procedure serves any number of them. Mouse messages change a button's state bits, a changed
 * state invalidates the window, and painting reads the bits back. RegisterControlClasses has to
 * run before a window of either class is created, while WatchField takes an edit that already
 * exists.
 */
#include "win32/controls_win32.h"

#include <commctrl.h>

#include <string>

#include "win32/glossy_square.h"

namespace tarvik::win32 {
namespace {

void Notify(HWND control, WORD code) {
  SendMessageW(GetParent(control), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

// A speed button's state lives in its window: the font in a property, the press and hover in
// the user data bits.
constexpr LONG_PTR kPressed = 1;
// While the mouse button is held and the pointer slides off, hover drops but pressed stays;
// sliding back makes the button sink again.
constexpr LONG_PTR kHover = 2;
constexpr const wchar_t* kFontProperty = L"TarvikFont";

LONG_PTR State(HWND button) { return GetWindowLongPtrW(button, GWLP_USERDATA); }

// Mouse moves arrive in streams, so an unchanged state asks for no repaint and the button does not
// flicker.
void SetState(HWND button, LONG_PTR state) {
  if (State(button) != state) {
    SetWindowLongPtrW(button, GWLP_USERDATA, state);
    InvalidateRect(button, nullptr, TRUE);
  }
}

void PaintSpeedButton(HWND button) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  RECT place;
  GetClientRect(button, &place);
  // The class has no background brush, so the erase step paints nothing and this fill has to cover
  // the whole button.
  FillRect(dc, &place, GetSysColorBrush(COLOR_MENU));
  const bool enabled = IsWindowEnabled(button) != FALSE;
  const LONG_PTR state = State(button);
  // Flat until the pointer is over it; pressed, it sinks.
  if (enabled && (state & kPressed) != 0 && (state & kHover) != 0) {
    DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
  } else if (enabled && (state & kHover) != 0) {
    DrawEdge(dc, &place, BDR_RAISEDINNER, BF_RECT);
  }
  // The extra unit is room for the terminating zero; the resize then cuts the string to the
  // characters really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
  auto* font = static_cast<HFONT>(GetPropW(button, kFontProperty));
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  // The caption moves a pixel along with the sunken edge.
  if ((state & kPressed) != 0 && (state & kHover) != 0) {
    OffsetRect(&place, 1, 1);
  }
  if (enabled) {
    SetTextColor(dc, RGB(0, 0, 0));
  } else {
    // Disabled as Windows draws it: a white copy one pixel down and right, grey on top.
    RECT shadow = place;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The font belongs to whoever set it, so it is taken out of the device context before painting
  // ends.
  if (old != nullptr) {
    SelectObject(dc, old);
  }
  EndPaint(button, &paint);
}

bool PointerInside(HWND button, LPARAM position) {
  RECT place;
  GetClientRect(button, &place);
  // Under capture the pointer may be left of or above the button, so the halves are read as
  // signed: 65533 becomes -3, not a point far to the right.
  const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  return PtInRect(&place, point) != FALSE;
}

LRESULT CALLBACK SpeedButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintSpeedButton(button);
      return 0;
    case WM_SETFONT:
      // Just the handle is stored. The sender still owns the font and must keep it alive while the
      // button may paint.
      SetPropW(button, kFontProperty, reinterpret_cast<HANDLE>(wParam));
      if (LOWORD(lParam) != 0) {
        InvalidateRect(button, nullptr, TRUE);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetPropW(button, kFontProperty));
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefWindowProcW(button, message, wParam, lParam);
      InvalidateRect(button, nullptr, TRUE);
      return result;
    }
    case WM_MOUSEMOVE: {
      LONG_PTR state = State(button) | kHover;
      if (!PointerInside(button, lParam)) {
        state &= ~kHover;
      }
      if ((State(button) & kHover) == 0 && (state & kHover) != 0) {
        // Windows sends one WM_MOUSELEAVE per request, so a new request is made each time hover
        // goes from off to on.
        TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
      }
      SetState(button, state);
      return 0;
    }
    case WM_MOUSELEAVE:
      SetState(button, State(button) & ~kHover);
      return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click; taken as a plain
    // press, it still gives a click of its own.
    case WM_LBUTTONDBLCLK:
      // Capture, not focus: the focused field keeps it, so its leave check does not run.
      SetCapture(button);
      SetState(button, kPressed | kHover);
      return 0;
    case WM_LBUTTONUP: {
      // Read before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and that clears the
      // pressed bit.
      const bool wasPressed = (State(button) & kPressed) != 0;
      const bool inside = PointerInside(button, lParam);
      ReleaseCapture();
      SetState(button, inside ? kHover : 0);
      if (wasPressed && inside) {
        // Sent last, with state and capture settled, since the parent handles the click before
        // this call returns.
        Notify(button, BN_CLICKED);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // If another window takes the capture during a press, the press is dropped and a later
      // release here makes no click.
      SetState(button, State(button) & ~kPressed);
      return 0;
    case WM_NCDESTROY:
      RemovePropW(button, kFontProperty);
      break;
    default:
      break;
  }
  return DefWindowProcW(button, message, wParam, lParam);
}

LRESULT CALLBACK PictureProcedure(HWND picture, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(picture, &paint);
      RECT place;
      GetClientRect(picture, &place);
      // The colour is looked up at each paint, so whoever changes it must also invalidate the
      // picture.
      DrawGlossySquare(dc, place,
                       static_cast<SquareColour>(GetWindowLongPtrW(picture, GWLP_USERDATA)));
      EndPaint(picture, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing is done: the square covers the whole client area, and clearing it first
      // would flicker.
      return 1;
    case WM_LBUTTONDBLCLK:
      Notify(picture, STN_DBLCLK);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(picture, message, wParam, lParam);
}

LRESULT CALLBACK FieldProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  const auto id = static_cast<WPARAM>(GetDlgCtrlID(edit));
  switch (message) {
    case WM_CHAR:
      // Control characters other than backspace are the edit's own commands (copy, paste).
      if ((wParam == VK_BACK || wParam >= L' ') &&
          SendMessageW(GetParent(edit), kFieldKey, id, static_cast<LPARAM>(wParam)) == 0) {
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      // For WM_KILLFOCUS, wParam is the window gaining the focus, null if there is none.
      const auto now = reinterpret_cast<HWND>(wParam);
      // Only a move to another control of this window counts as leaving the field; switching to
      // a box or another program and back does not.
      if (now != nullptr && IsChild(GetParent(edit), now) != FALSE) {
        PostMessageW(GetParent(edit), kFieldLeft, id, 0);
      }
      break;
    }
    case WM_NCDESTROY:
      // The procedure and identifier must match those given in WatchField. The message still goes
      // on to the edit's own procedure below.
      RemoveWindowSubclass(edit, FieldProcedure, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void RegisterControlClasses(HINSTANCE instance) {
  WNDCLASSEXW speedButton{};
  speedButton.cbSize = sizeof(speedButton);
  speedButton.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  speedButton.lpfnWndProc = SpeedButtonProcedure;
  speedButton.hInstance = instance;
  speedButton.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  speedButton.lpszClassName = kSpeedButtonClass;
  RegisterClassExW(&speedButton);

  // The copy keeps CS_DBLCLKS, without which the picture would never receive WM_LBUTTONDBLCLK.
  WNDCLASSEXW picture = speedButton;
  picture.lpfnWndProc = PictureProcedure;
  picture.lpszClassName = kPictureClass;
  RegisterClassExW(&picture);
}

// A repeated call for the same edit does not stack a second filter, because the procedure and
// identifier are the same.
void WatchField(HWND edit) { SetWindowSubclass(edit, FieldProcedure, 0, 0); }

}  // namespace tarvik::win32
