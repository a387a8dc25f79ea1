#include "cli/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "base/error.h"

namespace tarvik::cli {
namespace {

// The handler can reach only what is static; there is one instance at a time.
volatile std::sig_atomic_t gWriteFd = -1;

struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnStopSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a signal that will stop the run; losing this one changes nothing.
  [[maybe_unused]] const ssize_t ignored = write(gWriteFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Error("cannot set up signal handling: pipe failed");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  gWriteFd = writeFd_;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call the signal lands in should return and let the caller look.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gWriteFd = -1;
  close(readFd_);
  close(writeFd_);
}

int TakeStopSignal(int fd) {
  if (fd < 0) {
    return 0;
  }
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = read(fd, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return 0;
  }
}

}  // namespace tarvik::cli
