/*
 * Opens a pseudo-terminal pair and collects what arrives at its controller side. The constructor
 * gets both descriptors and the terminal's path, and the other methods work on these until a side
 * is closed. Both read methods lean on the controller being non-blocking: one reads until nothing
 * is left, the other polls first.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace tarvik::test {

namespace fs = std::filesystem;

namespace {

// The reset to -1 makes a second call do nothing, so the destructor may follow CloseController()
// or CloseTerminal().
void Close(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

PtyPair::PtyPair() {
  std::array<char, 256> name{};
  if (openpty(&controller_, &terminal_, name.data(), nullptr, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  devicePath_ = name.data();
  fcntl(controller_, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  Close(terminal_);
  Close(controller_);
}

void PtyPair::MakeRaw() const {
  termios line{};
  tcgetattr(terminal_, &line);
  cfmakeraw(&line);
  tcsetattr(terminal_, TCSANOW, &line);
}

void PtyPair::MakeTerminalNonBlocking() const {
  fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
}

void PtyPair::LinkAs(const fs::path& folder, std::string_view name) const {
  const fs::path link = folder / fs::path(name);
  std::error_code ignored;
  // create_symlink throws when the name is already taken, so an earlier link has to go first.
  fs::remove(link, ignored);
  fs::create_symlink(devicePath_, link);
}

void PtyPair::CloseController() { Close(controller_); }

void PtyPair::CloseTerminal() { Close(terminal_); }

std::size_t PtyPair::ReadAvailable(std::string& into) const {
  std::size_t total = 0;
  std::array<char, 4096> chunk{};
  // An empty line gives -1 with EAGAIN, which ends the loop; a closed one ends it too, and the
  // count does not tell them apart.
  for (ssize_t got = 0; (got = read(controller_, chunk.data(), chunk.size())) > 0;) {
    into.append(chunk.data(), static_cast<std::size_t>(got));
    total += static_cast<std::size_t>(got);
  }
  return total;
}

bool PtyPair::ReadSome(std::string& into, int timeoutMs) const {
  for (;;) {
    pollfd ready{controller_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) {
      return false;
    }
    std::array<char, 4096> chunk{};
    const ssize_t got = read(controller_, chunk.data(), chunk.size());
    if (got > 0) {
      into.append(chunk.data(), static_cast<std::size_t>(got));
      return true;
    }
    // EAGAIN and EINTR only mean that this read brought nothing, so the loop polls again. Other
    // errors, such as the EIO Linux gives once no terminal side is open, end the wait.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      return false;
    }
  }
}

}  // namespace tarvik::test
