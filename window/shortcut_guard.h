#pragma once
// A line edit or an editable combo box claims Ctrl+X, Ctrl+A and others for its own editing before
// any window shortcut is tried. Installed on those widgets, this filter gives up the claim for
// exactly the menu's keys, which the window takes from its command table (CommandOfKey), so the
// menu's action runs even inside a field; every other key stays the field's. Qt's line edit has no
// use for Ctrl+Home and Ctrl+End (with or without Shift), which in a one-line field go to its start
// and end as in any Windows edit: the filter does that.

#include <QObject>

#include <functional>

#include "panel/commands.h"

namespace tarvik::window {

class ShortcutGuard : public QObject {
 public:
  // `isMenuKey` says whether a key, as the command table names keys, is a menu item's.
  ShortcutGuard(std::function<bool(const Key&)> isMenuKey, QObject* parent);

  // Also guards the line edit inside an editable combo box.
  void Guard(QObject* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(const Key&)> isMenuKey_;
};

}  // namespace tarvik::window
