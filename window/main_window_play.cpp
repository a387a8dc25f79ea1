// The menu items' states, and the timer that serves a play's deadlines.

#include <QAction>

#include <algorithm>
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
