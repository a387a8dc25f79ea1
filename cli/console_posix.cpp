// POSIX: the waits are poll() on the stop signals' pipe and the port's descriptor.

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <system_error>

#include "base/error.h"
#include "base/signal_pipe.h"
#include "cli/console.h"

namespace tarvik::cli {
namespace {

// Rounded up, so that a wait never ends just short of its moment and turns into a spin.
int MillisecondsUntil(PlayClock::time_point due) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - PlayClock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv + std::min(argc, 1), argv + argc};
}

// A terminal takes the bytes as they come; the locale says how it shows them.
// A terminal here takes the UTF-8 bytes as they are.
struct Utf8Console::System {};

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool IsStandardStreamFile(const std::filesystem::path& path, StandardStream stream) {
  struct stat named {};
  struct stat standard {};
  const int fd = stream == StandardStream::kInput ? STDIN_FILENO : STDOUT_FILENO;
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

struct PlayWait::System {
  std::optional<SignalPipe> signals;

  [[nodiscard]] int StopFd() const { return signals ? signals->ReadFd() : -1; }

  // One poll of the stop pipe and, with `port`, of the port taking more.
  [[nodiscard]] int Poll(const PortUnit* port, int timeout) const {
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    if (StopFd() >= 0) {
      fds[count++] = pollfd{StopFd(), POLLIN, 0};
    }
    if (port != nullptr) {
      fds[count++] = pollfd{port->PollHandle(), POLLOUT, 0};
    }
    if (poll(fds.data(), count, timeout) < 0 && errno != EINTR) {
      throw Error("poll failed: " + std::generic_category().message(errno));
    }
    // A signal interrupts poll before its byte may be seen as readable, so the pipe is always
    // looked at.
    return TakeSignal(StopFd());
  }
};

PlayWait::PlayWait(bool catchStops, int lineSpeed)
    : system_(std::make_unique<System>()), lineSpeed_(lineSpeed) {
  // No restart: a wait returns at once and the player says how far it got.
  if (catchStops) {
    system_->signals.emplace({SIGINT, SIGTERM}, SignalPipe::Interrupted::kReturn);
  }
}

PlayWait::~PlayWait() = default;

int PlayWait::Wait(PortUnit& port, std::optional<PlayClock::time_point> due) {
  const bool draining = port.WantsWrite() && port.PollHandle() >= 0;
  return system_->Poll(draining ? &port : nullptr, due ? MillisecondsUntil(*due) : -1);
}

int PlayWait::WaitForLine(PortUnit& port) {
  int previous = INT_MAX;
  for (;;) {
    int queued = 0;
    if (port.PollHandle() < 0 || ioctl(port.PollHandle(), TIOCOUTQ, &queued) != 0 || queued <= 0 ||
        queued >= previous) {
      return 0;
    }
    previous = queued;
    // Ten bit times per byte: start, eight data bits, stop.
    const long long milliseconds = 1 + static_cast<long long>(queued) * 10 * 1000 / lineSpeed_;
    if (const int stop =
            system_->Poll(nullptr, static_cast<int>(std::min<long long>(milliseconds, INT_MAX)));
        stop != 0) {
      return stop;
    }
  }
}

}  // namespace tarvik::cli
