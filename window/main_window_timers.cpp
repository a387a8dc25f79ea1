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

void MainWindow::SetSendTimer(std::optional<std::chrono::milliseconds> interval) {
  if (!interval) {
    sendTimer_.stop();
    return;
  }
  // Setting the interval restarts a running timer: done on every refresh, each slider move would
  // push the next tick back, and a drag would send nothing until the user let go.
  if (sendTimer_.intervalAsDuration() != *interval) {
    sendTimer_.setInterval(*interval);
  }
  if (!sendTimer_.isActive()) {
    sendTimer_.start();
  }
}

void MainWindow::SetPlayTimer(std::optional<std::chrono::milliseconds> wait) {
  if (wait) {
    playTimer_.start(*wait);
  } else {
    playTimer_.stop();
  }
}

}  // namespace tarvik::window
