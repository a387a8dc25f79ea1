/*
 * Turns signals into bytes on a non-blocking pipe. The constructor publishes the write end in
 * gWriteFd and installs OnSignal, which writes each signal's number there; Take drains the read
 * end, while TakeSignal removes a single byte.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "base/error.h"
#include "base/signal_pipe.h"

namespace tarvik {
namespace {

// The handler can reach only what is static; there is one instance at a time.
volatile std::sig_atomic_t gWriteFd = -1;

extern "C" void OnSignal(int signal) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds signals waiting to be handled; losing this one changes nothing.
  [[maybe_unused]] const ssize_t ignored = ::write(gWriteFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

struct SignalPipe::Previous {
  int signal = 0;
  struct sigaction action {};
};

SignalPipe::SignalPipe(std::initializer_list<int> numbers, Interrupted interrupted) {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Error("cannot set up signal handling: pipe failed");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // Set before the first handler is installed, so a signal arriving at once finds the pipe.
  gWriteFd = writeFd_;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = interrupted == Interrupted::kRestart ? SA_RESTART : 0;
  previous_.reserve(numbers.size());
  for (const int signal : numbers) {
    Previous& previous = previous_.emplace_back();
    previous.signal = signal;
    ::sigaction(signal, &action, &previous.action);
  }
}

SignalPipe::~SignalPipe() {
  // The old handlers return before the pipe closes; otherwise a late signal could write to a
  // closed or reused descriptor.
  for (const Previous& previous : previous_) {
    ::sigaction(previous.signal, &previous.action, nullptr);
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
    // An empty pipe gives -1 with EAGAIN, which ends the loop; only an interrupted read is
    // retried.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) {
        continue;
      }
      return signals;
    }
    signals.insert(signals.end(), buffer.begin(), buffer.begin() + n);
  }
}

int TakeSignal(int fd) {
  if (fd < 0) {
    return 0;
  }
  unsigned char byte = 0;
  for (;;) {
    // Further bytes stay in the pipe for the next call.
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return 0;
  }
}

}  // namespace tarvik
