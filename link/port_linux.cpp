// The serial device on Linux: a terminal device file, opened non-blocking and locked; the kernel
// says through /sys which character devices are terminals.

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "base/file_descriptor.h"
#include "link/frame_backlog.h"
#include "link/line_speed.h"
#include "link/port_device.h"
#include "link/port_unit.h"
#include "link/session_terminal.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A bare name ("COM3") is what a user types from habit; a link of that name in the program's
// folder lets it stand for any device, otherwise it names a device under /dev.
fs::path ResolvePortName(const fs::path& programFolder, std::string_view name) {
  if (PortUnit::NamesDevicePath(name)) {
    return {name};
  }
  fs::path local = programFolder / fs::path(name);
  struct stat entry {};
  if (lstat(local.c_str(), &entry) == 0) {
    return local;
  }
  return fs::path("/dev") / fs::path(name);
}

constexpr std::array<OpenErrorMeaning, 8> kOpenErrors = {{{ENOENT, OpenFailure::kNoSuchDevice},
                                                          {ENOTDIR, OpenFailure::kNoSuchDevice},
                                                          {ENXIO, OpenFailure::kNoSuchDevice},
                                                          {ENODEV, OpenFailure::kNoSuchDevice},
                                                          {EBUSY, OpenFailure::kBusy},
                                                          {EWOULDBLOCK, OpenFailure::kBusy},
                                                          {EACCES, OpenFailure::kAccessDenied},
                                                          {EPERM, OpenFailure::kAccessDenied}}};

OpenFailure FailureOf(int error) {
  return tarvik::FailureOf(kOpenErrors, static_cast<unsigned long>(error));
}

// Only terminals are ever opened, and they report a vanished device as an error, not as SIGPIPE;
// the signal is still held back around writes so that no device can end the process with it.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    alreadyPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
  }
  ~SigpipeHeld() {
    if (!held_) {
      return;
    }
    // A SIGPIPE the writes raised is taken here; one that was pending before is left for its owner.
    if (!alreadyPending_) {
      sigset_t pending;
      sigemptyset(&pending);
      if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{};
        while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  SigpipeHeld(SigpipeHeld&&) = delete;
  SigpipeHeld& operator=(SigpipeHeld&&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
  bool held_ = false;
};

class PosixPortDevice final : public BackloggedDevice {
 public:
  explicit PosixPortDevice(int fd) : fd_(fd) {}

  ~PosixPortDevice() override {
    // A serial driver waits on close until its output has drained, up to half a minute on a line
    // held by flow control; what has not reached the line by now is given up instead.
    int unsent = 0;
    if (ioctl(fd_, TIOCOUTQ, &unsent) != 0 || unsent > 0) {
      tcflush(fd_, TCOFLUSH);
    }
    // Exclusivity belongs to the terminal, not to this descriptor, and would outlive the close.
    ioctl(fd_, TIOCNXCL);
    close(fd_);
  }

  void SetLine(std::optional<unsigned> speed) override {
    termios line{};
    if (tcgetattr(fd_, &line) == 0) {
      line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
      line.c_cflag |= CS8;
      tcsetattr(fd_, TCSANOW, &line);
    }
    if (speed) {
      SetExactLineSpeed(fd_, *speed);
    }
  }

  void Flush() override {
    if (Gone() || Backlog().Empty()) {
      return;
    }
    const SigpipeHeld held;
    while (!Backlog().Empty()) {
      const std::span<const char> bytes = Backlog().Pending();
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written > 0) {
        Backlog().Consume(static_cast<std::size_t>(written));
        Took(static_cast<std::size_t>(written));
      } else if (written < 0 && errno == EINTR) {
        continue;
      } else if (written == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
        return;
      } else {
        // EIO or ENXIO after a hang-up, EPIPE: the adapter is gone. Writing on would only make an
        // event loop spin on a descriptor that is always ready.
        Lost();
        return;
      }
    }
  }

  [[nodiscard]] bool WantsWrite() const override { return !Gone() && !Backlog().Empty(); }
  [[nodiscard]] int PollHandle() const override { return fd_; }
  [[nodiscard]] std::size_t BacklogBytes() const override { return Backlog().Bytes(); }

 private:
  int fd_;
};

// Opening some character devices has effects of its own (a watchdog arms itself), so a device the
// kernel files under a class other than "tty" is refused before it is opened. Pseudo-terminals
// have no such entry and are judged after opening.
bool KnownNotTerminal(const struct stat& entry) {
  const fs::path subsystem =
      fs::path("/sys/dev/char") /
      (std::to_string(major(entry.st_rdev)) + ":" + std::to_string(minor(entry.st_rdev))) /
      "subsystem";
  std::error_code error;
  const fs::path target = fs::read_symlink(subsystem, error);
  return !error && target.filename() != "tty";
}

bool IsTerminal(int fd) {
  struct stat device {};
  termios line{};
  return fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && tcgetattr(fd, &line) == 0;
}

}  // namespace

std::string DescribeLookup(const std::filesystem::path& programFolder, std::string_view name) {
  if (PortUnit::NamesDevicePath(name)) {
    return {};
  }
  return "looked for " + (programFolder / fs::path(name)).string() + ", then " +
         (fs::path("/dev") / fs::path(name)).string();
}

std::unique_ptr<PortDevice> OpenPortDevice(const std::filesystem::path& programFolder,
                                           std::string_view name, OpenFailure& failure) {
  if (name.empty()) {
    failure = OpenFailure::kNoSuchDevice;
    return nullptr;
  }
  const fs::path path = ResolvePortName(programFolder, name);
  // Anything but a character device is refused unopened, so a plain file that happens to carry
  // the port's name is never touched.
  struct stat entry {};
  if (stat(path.c_str(), &entry) != 0) {
    failure = FailureOf(errno);
    return nullptr;
  }
  if (!S_ISCHR(entry.st_mode) || KnownNotTerminal(entry)) {
    failure = OpenFailure::kNotATerminal;
    return nullptr;
  }
  // Non-blocking also keeps the open from waiting for a modem's carrier.
  FileDescriptor fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    failure = FailureOf(errno);
    return nullptr;
  }
  if (!IsTerminal(fd.Get())) {
    failure = OpenFailure::kNotATerminal;
    return nullptr;
  }
  if (IsAnotherSessionsTerminal(fd.Get())) {
    failure = OpenFailure::kOtherSessionsTerminal;
    return nullptr;
  }
  // TIOCEXCL keeps other users' programs out but not root's; the lock keeps out every copy of this
  // program and every tool that honours it, root or not.
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    failure = errno == EWOULDBLOCK ? OpenFailure::kBusy : FailureOf(errno);
    return nullptr;
  }
  ioctl(fd.Get(), TIOCEXCL);
  failure = OpenFailure::kNone;
  return std::make_unique<PosixPortDevice>(fd.Release());
}

bool PortUnit::NamesDevicePath(std::string_view portName) {
  return portName.find('/') != std::string_view::npos;
}

}  // namespace tarvik
