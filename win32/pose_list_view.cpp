#include "win32/pose_list_view.h"

#include <string>

#include "panel/layout.h"
#include "win32/fonts.h"
#include "win32/screen_scale.h"
#include "win32/text_1251.h"

namespace tarvik::win32 {

void PoseListView::Sync(int selected) {
  const int count = count_();
  if (static_cast<int>(SendMessageW(box_, LB_GETCOUNT, 0, 0)) != count) {
    // The box keeps its first visible line where it can.
    const LRESULT top = SendMessageW(box_, LB_GETTOPINDEX, 0, 0);
    SendMessageW(box_, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
    SendMessageW(box_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  }
  if (static_cast<int>(SendMessageW(box_, LB_GETCURSEL, 0, 0)) != selected) {
    SendMessageW(box_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  InvalidateRect(box_, nullptr, TRUE);
}

void PoseListView::Measure(MEASUREITEMSTRUCT& item) {
  item.itemHeight = static_cast<UINT>(Scaled(kListLineHeight));
}

void PoseListView::Draw(const DRAWITEMSTRUCT& item) const {
  // The lines may have changed since the box last counted them; a line the panel no longer has is
  // left blank until the next refresh.
  const auto index = static_cast<int>(item.itemID);
  RECT place = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &place,
           selected ? GetSysColorBrush(COLOR_HIGHLIGHT)
                    : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  if (index >= 0 && index < count_()) {
    const std::wstring text = Widen(line_(index));
    HGDIOBJ old = SelectObject(item.hDC, UiFont());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    RECT textPlace = place;
    textPlace.left += Scaled(2);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textPlace,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, old);
  }
  if ((item.itemState & ODS_FOCUS) != 0) {
    DrawFocusRect(item.hDC, &place);
  }
}

}  // namespace tarvik::win32
