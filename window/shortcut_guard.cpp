#include "window/shortcut_guard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tarvik::window {
namespace {

// The start and end of a document are those of a one-line field.
bool MoveToAnEnd(QLineEdit* edit, QKeyEvent* key) {
  if (key->matches(QKeySequence::MoveToStartOfDocument)) {
    edit->home(false);
  } else if (key->matches(QKeySequence::MoveToEndOfDocument)) {
    edit->end(false);
  } else if (key->matches(QKeySequence::SelectStartOfDocument)) {
    edit->home(true);
  } else if (key->matches(QKeySequence::SelectEndOfDocument)) {
    edit->end(true);
  } else {
    return false;
  }
  return true;
}

}  // namespace

ShortcutGuard::ShortcutGuard(QList<QKeySequence> menuKeys, QObject* parent)
    : QObject(parent), menuKeys_(std::move(menuKeys)) {}

void ShortcutGuard::Guard(QObject* widget) {
  widget->installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(this);
  }
}

bool ShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr) {
      return MoveToAnEnd(edit, static_cast<QKeyEvent*>(event));
    }
  } else if (event->type() == QEvent::ShortcutOverride) {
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
