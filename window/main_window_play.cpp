// The menu items' states, and the timer that serves a play's deadlines.

#include <QAction>

#include <chrono>
#include <optional>

#include "panel/main.h"
#include "window/main_window.h"

namespace tarvik::window {

void MainWindow::BuildPlayTimer() {
  // Precise: a coarse timer may fire 5 % of its interval early or late.
  playTimer_.setTimerType(Qt::PreciseTimer);
  playTimer_.setSingleShot(true);
  connect(&playTimer_, &QTimer::timeout, this,
          [this] { Run([this] { form_.PlayTick(std::chrono::steady_clock::now()); }); });
}

void MainWindow::RefreshMenuAndPlay() {
  for (const auto& [action, command] : actions_) {
    action->setEnabled(form_.CommandEnabled(command));
    if (action->isCheckable()) {
      action->setChecked(form_.CommandChecked(command));
    }
  }

  if (const std::optional<std::chrono::milliseconds> wait =
          form_.PlayWait(std::chrono::steady_clock::now())) {
    playTimer_.start(*wait);
  } else {
    playTimer_.stop();
  }
}

}  // namespace tarvik::window
