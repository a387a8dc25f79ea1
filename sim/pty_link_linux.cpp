#include "sim/pty_link.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "base/error.h"
#include "sim/link_record.h"

namespace tarvik::sim {
namespace {

constexpr int kMaxReadsPerCall = 16;

std::string SystemText(int error) { return std::generic_category().message(error); }

void CloseIfOpen(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

}  // namespace

PtyLink::PtyLink(const std::filesystem::path& folder, const std::string& name)
    : linkPath_(folder / name) {
  try {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw Error("cannot open a pseudo-terminal: " + SystemText(errno));
    }
    std::array<char, 128> nameBuffer{};
    if (const int error = ::ptsname_r(master_, nameBuffer.data(), nameBuffer.size()); error != 0) {
      throw Error("cannot name the pseudo-terminal: " + SystemText(error));
    }
    terminalPath_ = nameBuffer.data();

    terminal_ = ::open(terminalPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0) {
      throw Error("cannot open " + terminalPath_ + ": " + SystemText(errno));
    }
    // Raw before anyone can find the link: no echo back to the controller, no line editing and
    // no newline translation, so the frames reach the master byte for byte.
    termios mode{};
    if (::tcgetattr(terminal_, &mode) != 0) {
      throw Error("cannot read the settings of " + terminalPath_ + ": " + SystemText(errno));
    }
    ::cfmakeraw(&mode);
    if (::tcsetattr(terminal_, TCSANOW, &mode) != 0) {
      throw Error("cannot make " + terminalPath_ + " raw: " + SystemText(errno));
    }

    const int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
      throw Error("cannot make the pseudo-terminal non-blocking: " + SystemText(errno));
    }

    // symlink() never replaces an existing entry, so the check and the creation are one step.
    int error = ::symlink(terminalPath_.c_str(), linkPath_.c_str()) == 0 ? 0 : errno;
    if (error == EEXIST) {
      // A leftover of a run that was killed may have led to a terminal number handed out again.
      if (const std::optional<LinkOwner> ended = EndedOwnerOf(linkPath_)) {
        std::error_code ignored;
        std::filesystem::remove(linkPath_, ignored);
        RemoveLinkRecord(linkPath_, *ended);
        replacedPid_ = ended->pid;
        error = ::symlink(terminalPath_.c_str(), linkPath_.c_str()) == 0 ? 0 : errno;
      }
    }
    if (error != 0) {
      if (error == EEXIST) {
        throw Error(linkPath_.string() +
                    " already exists and is not a link left by a run that has ended; it is "
                    "left as it is. Remove it if it is a leftover, or choose another name with "
                    "--port");
      }
      throw Error("cannot create " + linkPath_.string() + ": " + SystemText(error));
    }
    published_ = true;
    WriteLinkRecord(linkPath_, ThisProcessOwning(terminalPath_));
  } catch (...) {
    CloseIfOpen(terminal_);
    CloseIfOpen(master_);
    throw;
  }
}

PtyLink::~PtyLink() {
  Unpublish();
  CloseIfOpen(terminal_);
  CloseIfOpen(master_);
}

std::string PtyLink::ReadAvailable() {
  std::string bytes;
  std::array<char, 4096> buffer{};
  // Bounded, so that a controller writing without pause cannot keep the event loop here.
  for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // EAGAIN: drained. EIO cannot come while the terminal side is held open here.
    break;
  }
  return bytes;
}

bool PtyLink::ReleaseStaleExclusivity() {
  int exclusive = 0;
  if (::ioctl(terminal_, TIOCGEXCL, &exclusive) != 0 || exclusive == 0) {
    return false;
  }
  if (::flock(terminal_, LOCK_EX | LOCK_NB) != 0) {
    return false;
  }
  ::ioctl(terminal_, TIOCNXCL);
  ::flock(terminal_, LOCK_UN);
  return true;
}

void PtyLink::Unpublish() {
  if (!published_) {
    return;
  }
  published_ = false;
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(linkPath_, error);
  if (!error && target == terminalPath_) {
    std::filesystem::remove(linkPath_, error);
  }
  RemoveLinkRecord(linkPath_, ThisProcessOwning(terminalPath_));
}

}  // namespace tarvik::sim
