// The menu items' states and the window's two timers, as the rules set them.

#include <QAction>

#include <chrono>
#include <optional>

#include "window/main_window.h"

namespace tarvik::window {

void MainWindow::BuildTimers() {
  connect(&sendTimer_, &QTimer::timeout, this, [this] { rules_.SendTimerFired(); });
  // Precise: a coarse timer may fire 5 % of its interval early or late.
  playTimer_.setTimerType(Qt::PreciseTimer);
  playTimer_.setSingleShot(true);
  connect(&playTimer_, &QTimer::timeout, this, [this] { rules_.PlayTimerFired(); });
}

void MainWindow::ShowMenuItem(Command command, bool enabled, bool checked) {
  QAction* action = actions_[static_cast<std::size_t>(command)];
  action->setEnabled(enabled);
  if (action->isCheckable()) {
    action->setChecked(checked);
  }
}

void MainWindow::RunTimer(WindowTimer timer, std::optional<std::chrono::milliseconds> interval) {
  QTimer& shown = timer == WindowTimer::kSend ? sendTimer_ : playTimer_;
  if (!interval) {
    shown.stop();
  } else if (timer == WindowTimer::kPlay) {
    shown.start(*interval);
  } else {
    // Setting the interval restarts a running timer: done at every refresh, each slider move
    // would push the next tick back, and a drag would send nothing until the user let go.
    if (shown.intervalAsDuration() != *interval) {
      shown.setInterval(*interval);
    }
    if (!shown.isActive()) {
      shown.start();
    }
  }
}

}  // namespace tarvik::window
