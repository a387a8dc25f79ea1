// The kernel tells a terminal's session only to that session and to the pseudo-terminal's
// master, so the answer comes from the other side: every process lists its controlling terminal
// and its session in /proc/PID/stat. Processes this one may not see (a /proc mounted with
// hidepid) cannot be asked, and their terminals are not this user's to open anyway.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file_descriptor.h"
#include "link/session_terminal.h"

namespace tarvik {
namespace {

// The device number in the form /proc gives it (and TIOCGDEV): minor bits 0-7, major bits 8-19,
// the rest of the minor from bit 20.
unsigned int ProcDeviceNumber(dev_t device) {
  const unsigned int minorNumber = minor(device);
  return (minorNumber & 0xffU) | (major(device) << 8U) | ((minorNumber & ~0xffU) << 12U);
}

// The terminal behind the descriptor: /dev/tty, /dev/tty0 and /dev/console stand for another.
bool RealTerminal(int fd, unsigned int& device) {
  if (ioctl(fd, TIOCGDEV, &device) == 0) {
    return true;
  }
  struct stat entry {};
  if (fstat(fd, &entry) != 0) {
    return false;
  }
  device = ProcDeviceNumber(entry.st_rdev);
  return true;
}

struct ProcessTerminal {
  long long session = 0;
  long long terminal = 0;
};

// Fields 6 (session) and 7 (tty_nr) of /proc/PID/stat. The name in field 2 may hold spaces and
// parentheses, so counting starts after its last ')'.
bool ReadProcessTerminal(const std::string& pid, ProcessTerminal& into) {
  // Read by the system's calls: a process that ends while it is read fails the read with ESRCH,
  // which the C++ streams raise as an exception from inside their iterators.
  const FileDescriptor file(::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    return false;
  }
  std::array<char, 1024> buffer{};
  const ssize_t length = ::read(file.Get(), buffer.data(), buffer.size());
  if (length <= 0) {
    return false;
  }
  const std::string_view text(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) {
    return false;
  }
  std::string_view rest = text.substr(nameEnd + 1);
  // state, ppid, pgrp, session, tty_nr
  std::array<long long, 4> numbers{};
  for (std::size_t field = 0; field < 5; ++field) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      return false;
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (field > 0) {
      const auto [ptr, error] =
          std::from_chars(rest.data(), rest.data() + end, numbers.at(field - 1));
      if (error != std::errc()) {
        return false;
      }
    }
    rest.remove_prefix(end);
  }
  into.session = numbers[2];
  into.terminal = numbers[3];
  return true;
}

// Whether the terminal that process `pid` has as its number is certainly another one than `own`:
// a pseudo-terminal of another devpts instance (a container's, or a second mount) has the same
// number as ours. Told by the process's open descriptors: it holds a terminal of that number, and
// none on the instance `own` lies on. A process whose descriptors cannot be looked at is judged by
// the number alone.
bool OnAnotherInstance(const std::string& pid, const struct stat& own) {
  bool elsewhere = false;
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + pid + "/fd";
  for (std::filesystem::directory_iterator entry(fds, error), end; !error && entry != end;
       entry.increment(error)) {
    struct stat held {};
    if (::stat(entry->path().c_str(), &held) != 0 || !S_ISCHR(held.st_mode) ||
        held.st_rdev != own.st_rdev) {
      continue;
    }
    if (held.st_dev == own.st_dev) {
      return false;
    }
    elsewhere = true;
  }
  return elsewhere;
}

}  // namespace

bool IsAnotherSessionsTerminal(int fd) {
  unsigned int device = 0;
  if (!RealTerminal(fd, device)) {
    return false;
  }
  // Which devpts instance (or other file system) the terminal's node lies on, when the opened
  // node is that terminal itself and not /dev/tty standing for it.
  struct stat own {};
  const bool instanceKnown =
      ::fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && ProcDeviceNumber(own.st_rdev) == device;
  const long long ownSession = getsid(0);
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) == 0) {
      continue;
    }
    ProcessTerminal process;
    // A process may end while it is read; it then has no terminal to share.
    if (ReadProcessTerminal(name, process) &&
        static_cast<unsigned int>(process.terminal) == device && process.session != ownSession &&
        !(instanceKnown && OnAnotherInstance(name, own))) {
      return true;
    }
  }
  return false;
}

}  // namespace tarvik
