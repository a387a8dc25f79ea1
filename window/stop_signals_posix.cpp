#include "window/stop_signals.h"

#include <csignal>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/signal_pipe.h"

namespace tarvik::window {
namespace {

// The handler has a single pipe to write to, so the first instance owns it and later ones stay
// uninstalled.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::unique_ptr<SignalPipe> gPipe;

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
  if (gPipe) {
    return;
  }
  try {
    gPipe = std::make_unique<SignalPipe>(std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP},
                                         SignalPipe::Interrupted::kRestart);
  } catch (const Error&) {
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(gPipe->ReadFd(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::Drain);
}

StopSignals::~StopSignals() {
  if (!notifier_) {
    return;
  }
  notifier_.reset();
  gPipe.reset();
}

void StopSignals::Drain() {
  const std::vector<int> arrived = gPipe->Take();
  // Several signals before the loop woke up ask for one exit, not for several.
  if (!arrived.empty()) {
    emit Requested(arrived.back());
  }
}

}  // namespace tarvik::window
