#include "window/shortcut_guard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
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

// The key as the command table names it; nothing for one no menu item can have.
std::optional<Key> TableKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if ((modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) != 0) {
    return std::nullopt;
  }
  Key key;
  key.modifiers = static_cast<unsigned char>((modifiers.testFlag(Qt::ControlModifier) ? kCtrl : 0) |
                                             (modifiers.testFlag(Qt::ShiftModifier) ? kShift : 0) |
                                             (modifiers.testFlag(Qt::AltModifier) ? kAlt : 0));
  const int code = event->key();
  // Qt's keys of letters and digits are their upper-case characters.
  if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9)) {
    key.character = static_cast<char>(code);
  } else if (code == Qt::Key_F1) {
    key.named = NamedKey::F1;
  } else if (code == Qt::Key_Up) {
    key.named = NamedKey::Up;
  } else if (code == Qt::Key_Down) {
    key.named = NamedKey::Down;
  } else {
    return std::nullopt;
  }
  return key;
}

}  // namespace

ShortcutGuard::ShortcutGuard(std::function<bool(const Key&)> isMenuKey, QObject* parent)
    : QObject(parent), isMenuKey_(std::move(isMenuKey)) {}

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
    if (const std::optional<Key> key = TableKey(static_cast<QKeyEvent*>(event));
        key && isMenuKey_(*key)) {
      // Left unaccepted, the event tells Qt the widget does not want the key, so the
      // application's shortcut map gets it.
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvik::window
