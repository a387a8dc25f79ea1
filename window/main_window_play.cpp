// Undo, Redo and Play in the menus, and the timer that serves a play's deadlines.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <optional>

#include "panel/main.h"
#include "window/main_window.h"

namespace tarvik::window {

QList<QKeySequence> MainWindow::UndoAndPlayKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_P)};
}

void MainWindow::BuildUndoAndPlayMenus() {
  // The window by a pointer of its own: a `this` captured again inside a lambda would be taken
  // from the closure of `add`, which is gone once the menus are built.
  MainWindow* const window = this;
  const auto add = [window](const char* menuName, const char* name, const char* caption,
                            const QList<QKeySequence>& keys, void (TForm1::*handler)()) {
    auto* menu = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    TForm1* const form = &window->form_;
    connect(action, &QAction::triggered, window,
            [window, form, handler] { window->Run([form, handler] { (form->*handler)(); }); });
    return action;
  };
  menuBar()->findChild<QMenu*>(QStringLiteral("Edit17"))->addSeparator();
  undoAction_ =
      add("Edit17", "Undo1", "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TForm1::Undo1Click);
  redoAction_ =
      add("Edit17", "Redo1", "Redo",
          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
          &TForm1::Redo1Click);
  menuBar()->findChild<QMenu*>(QStringLiteral("Port1"))->addSeparator();
  playAction_ =
      add("Port1", "Play1", "Play", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TForm1::Play1Click);
  playAction_->setCheckable(true);
  stopAction_ = add("Port1", "Stop1", "Stop", {}, &TForm1::Stop1Click);
  add("Port1", "PlaySettings1", "Play Settings...", {}, &TForm1::PlaySettings1Click);

  // Precise: a coarse timer may fire 5 % of its interval early or late.
  playTimer_.setTimerType(Qt::PreciseTimer);
  playTimer_.setSingleShot(true);
  connect(&playTimer_, &QTimer::timeout, this,
          [this] { Run([this] { form_.PlayTick(std::chrono::steady_clock::now()); }); });
}

void MainWindow::RefreshUndoAndPlay() {
  undoAction_->setEnabled(form_.ListHistory.CanUndo());
  redoAction_->setEnabled(form_.ListHistory.CanRedo());
  playAction_->setChecked(form_.Playing());
  stopAction_->setEnabled(form_.Playing());

  const std::optional<std::chrono::steady_clock::time_point> deadline = form_.PlayDeadline();
  if (!deadline) {
    playTimer_.stop();
    return;
  }
  // Rounded up: a timer that fires before the deadline only finds nothing due yet.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
  playTimer_.start(static_cast<int>(std::max<long long>(left.count(), 0)));
}

}  // namespace tarvik::window
