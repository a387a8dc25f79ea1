#include "window/shortcut_guard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tarvik::window {

ShortcutGuard::ShortcutGuard(QList<QKeySequence> menuKeys, QObject* parent)
    : QObject(parent), menuKeys_(std::move(menuKeys)) {}

void ShortcutGuard::Guard(QObject* widget) {
  widget->installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(this);
  }
}

bool ShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& menuKey : menuKeys_) {
      if (menuKey.matches(pressed) == QKeySequence::ExactMatch) {
        // Left unaccepted, the event tells Qt the widget does not want the key, so the
        // application's shortcut map gets it.
        event->ignore();
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvik::window
