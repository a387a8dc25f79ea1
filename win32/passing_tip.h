#pragma once
// A tooltip that comes by itself: a text beside a control for a few seconds, then gone, as the
// reason a connect failed is shown beside the red square. It floats beside the window, taking no
// room in it, and outlasts the key or click that brought it up.

#include <windows.h>

#include <string>

namespace tarvik::win32 {

class PassingTip {
 public:
  static constexpr UINT kShownMs = 10'000;

  PassingTip() = default;
  ~PassingTip();
  PassingTip(const PassingTip&) = delete;
  PassingTip& operator=(const PassingTip&) = delete;
  PassingTip(PassingTip&&) = delete;
  PassingTip& operator=(PassingTip&&) = delete;

  // The tip's window, owned by `owner`, which gets `timer` when the time is up and then calls
  // Hide; false when the system would not make it.
  bool Create(HWND owner, UINT_PTR timer);

  // Beside `anchor`, to its right where the screen has room, else to its left; an empty text
  // hides the tip.
  void ShowBeside(HWND anchor, const std::wstring& text);
  void Hide();

  [[nodiscard]] HWND Handle() const { return tip_; }
  [[nodiscard]] bool Shown() const { return shown_; }
  [[nodiscard]] const std::wstring& Text() const { return text_; }

 private:
  void Track(bool on);

  HWND tip_ = nullptr;
  HWND owner_ = nullptr;
  UINT_PTR timer_ = 0;
  std::wstring text_;
  bool shown_ = false;
};

}  // namespace tarvik::win32
