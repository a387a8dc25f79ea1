#include "window/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace tarvik::window {
namespace {

constexpr std::array kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// Written only by the handler (a byte per signal) and read only by Drain; -1 while not installed.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
volatile sig_atomic_t gWriteEnd = -1;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int gReadEnd = -1;

extern "C" void OnStopSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a pending request; losing this byte changes nothing.
  [[maybe_unused]] const ssize_t ignored = write(gWriteEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
  if (gReadEnd != -1) {
    return;
  }
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  gReadEnd = ends[0];
  gWriteEnd = ends[1];

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kStopSignals) {
    sigaction(number, &action, nullptr);
  }

  notifier_ = std::make_unique<QSocketNotifier>(gReadEnd, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::Drain);
}

StopSignals::~StopSignals() {
  if (!notifier_) {
    return;
  }
  notifier_.reset();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int number : kStopSignals) {
    sigaction(number, &action, nullptr);
  }
  close(gWriteEnd);
  close(gReadEnd);
  gWriteEnd = -1;
  gReadEnd = -1;
}

void StopSignals::Drain() {
  std::array<unsigned char, 16> bytes{};
  int last = 0;
  for (ssize_t n = 0; (n = read(gReadEnd, bytes.data(), bytes.size())) > 0;) {
    last = bytes[static_cast<std::size_t>(n) - 1];
  }
  // Several signals before the loop woke up ask for one exit, not for several.
  if (last != 0) {
    emit Requested(last);
  }
}

}  // namespace tarvik::window
