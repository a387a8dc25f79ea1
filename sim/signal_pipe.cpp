/*
 * Turns four signals into bytes on a non-blocking pipe: the handler writes the signal's number,
 * and Take later drains the numbers in ordinary code. The handler learns the write end from one
 * global, so the constructor and destructor order their steps around the moments when it can run.
 */
#include "sim/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "base/error.h"

namespace tarvik::sim {
namespace {

constexpr std::array<int, 4> kForwarded = {SIGINT, SIGTERM, SIGHUP, SIGUSR1};

// The handler can reach nothing but this.
volatile std::sig_atomic_t gWriteFd = -1;

void Forward(int signal) {
  // write() can change errno, and the interrupted code may be just about to read it.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe drops the byte: enough signals are already waiting to be handled.
  [[maybe_unused]] const ssize_t written = ::write(gWriteFd, &byte, 1);
  errno = savedErrno;
}

void Install(void (*handler)(int), int signal) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

SignalPipe::SignalPipe() {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Error("cannot create the signal pipe");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // Set before the handlers go in, so the first signal already finds the pipe.
  gWriteFd = writeFd_;
  for (const int signal : kForwarded) {
    Install(Forward, signal);
  }
  Install(SIG_IGN, SIGPIPE);
}

SignalPipe::~SignalPipe() {
  // Default actions come back before the descriptors close, so a late signal does not write to a
  // closed or reused number.
  for (const int signal : kForwarded) {
    Install(SIG_DFL, signal);
  }
  gWriteFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

std::vector<int> SignalPipe::Take() {
  std::vector<int> signals;
  std::array<unsigned char, 64> buffer{};
  for (;;) {
    const ssize_t n = ::read(readFd_, buffer.data(), buffer.size());
    if (n <= 0) {
      if (n < 0 && errno == EINTR) {
        continue;
      }
      return signals;
    }
    signals.insert(signals.end(), buffer.begin(), buffer.begin() + n);
  }
}

}  // namespace tarvik::sim
