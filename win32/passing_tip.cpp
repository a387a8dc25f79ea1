/*
 * Runs one tracking tooltip by hand. Create registers a single tool, and later messages find it
 * again by the same owner and a zero id. ShowBeside stores the text, measures the bubble, places
 * it inside the monitor's work area and starts a timer on the owner; Hide stops that timer and
 * deactivates the tip. Until Create succeeds, both do nothing.
 */
#include "win32/passing_tip.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/screen_scale.h"

namespace tarvik::win32 {
namespace {

// Long texts wrap at this width, as a tooltip of several lines would.
constexpr int kWidest = 320;
constexpr int kGap = 4;

}  // namespace

PassingTip::~PassingTip() {
  // The owner's end takes its tip with it.
  if (tip_ != nullptr && IsWindow(tip_) != FALSE) {
    DestroyWindow(tip_);
  }
}

bool PassingTip::Create(HWND owner, UINT_PTR timer) {
  owner_ = owner;
  timer_ = timer;
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  if (tip_ == nullptr) {
    return false;
  }
  // Placed and shown by hand (tracking), not when the pointer rests somewhere.
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scaled(kWidest));
  return true;
}

void PassingTip::Track(bool on) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner_;
  SendMessageW(tip_, TTM_TRACKACTIVATE, on ? TRUE : FALSE, reinterpret_cast<LPARAM>(&tool));
}

void PassingTip::ShowBeside(HWND anchor, const std::wstring& text) {
  if (tip_ == nullptr) {
    return;
  }
  if (text.empty()) {
    Hide();
    return;
  }
  text_ = text;
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner_;
  tool.lpszText = text_.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

  RECT beside{};
  GetWindowRect(anchor, &beside);
  // Measured only after the text update, since the bubble's size depends on the new text.
  const auto size =
      static_cast<DWORD>(SendMessageW(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool)));
  const int width = LOWORD(size);
  const int height = HIWORD(size);
  MONITORINFO screen{};
  screen.cbSize = sizeof(screen);
  GetMonitorInfoW(MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), &screen);
  const RECT area = screen.rcWork;
  const int left = static_cast<int>(area.left);
  const int top = static_cast<int>(area.top);
  int x = static_cast<int>(beside.right) + Scaled(kGap);
  // With a gap of 4, an anchor from 1780 to 1800, a width of 200 and a work area ending at 1920,
  // 1804 + 200 is too far, so x becomes 1576.
  if (x + width > area.right) {
    x = static_cast<int>(beside.left) - Scaled(kGap) - width;
  }
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires; a
  // tip wider than the area starts at its left edge.
  x = std::clamp(x, left, std::max(left, static_cast<int>(area.right) - width));
  const int y = std::clamp(static_cast<int>(beside.top), top,
                           std::max(top, static_cast<int>(area.bottom) - height));
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
  Track(true);
  shown_ = true;
  // Setting the same timer id again replaces the running timer, so each new text gets the full
  // time.
  SetTimer(owner_, timer_, kShownMs, nullptr);
}

void PassingTip::Hide() {
  if (tip_ == nullptr) {
    return;
  }
  KillTimer(owner_, timer_);
  if (shown_) {
    Track(false);
    shown_ = false;
  }
}

}  // namespace tarvik::win32
