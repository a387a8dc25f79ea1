#pragma once
// The pose list on screen: an owner-drawn list box without data of its own. It holds only a count;
// each visible line is drawn from the panel's lines when the box asks, so a million lines show
// and scroll at once.

#include <windows.h>

#include <functional>
#include <string_view>
#include <utility>

namespace tarvik::win32 {

class PoseListView {
 public:
  using LineSource = std::function<std::string_view(int index)>;
  using CountSource = std::function<int()>;

  PoseListView(CountSource count, LineSource line)
      : count_(std::move(count)), line_(std::move(line)) {}

  // The list box's styles: one selected line, notifications, owner-drawn lines of one height.
  static constexpr DWORD kStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NODATA |
                                  LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;

  void Attach(HWND box) { box_ = box; }
  [[nodiscard]] HWND Box() const { return box_; }

  // Brings the box's count and selection in step with the panel, and redraws its lines.
  void Sync(int selected);

  // The parent's WM_MEASUREITEM and WM_DRAWITEM for this box.
  static void Measure(MEASUREITEMSTRUCT& item);
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  CountSource count_;
  LineSource line_;
  HWND box_ = nullptr;
};

}  // namespace tarvik::win32
