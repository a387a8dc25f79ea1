// The robot's end of a serial line for Windows programs under Wine, a Linux program.
//
//   robot_end <dosdevices folder> <COM number> -- <command>...
//
// Opens a pseudo-terminal, maps its terminal side as COM<n> of the Wine prefix and COM<n+1> as a
// plain file, runs the command with TARVIK_TEST_COM, TARVIK_TEST_FILE_COM and TARVIK_TEST_LINE
// (a control folder, in Windows form) set, and ends with the command's exit status. Meanwhile it
// appends what arrives on the line to <control>/received. The test steers it with files:
//   hold    created: stop reading and fill the line, so writes must wait; "held" appears once full.
//           removed: read again; what the filling put on the line is dropped, "held" disappears.
//   hangup  created: close the line, as an unplugged adapter does; "hungup" appears.
//           removed: a new line takes the COM port's name, "hungup" disappears.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/robot_end.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tarvik::test::RobotEnd;
using tarvik::test::TempFolder;

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

void Touch(const fs::path& path) { std::ofstream{path}; }

void Remove(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A fresh line under the COM port's name in the prefix's device folder.
bool OpenLine(std::optional<RobotEnd>& line, const fs::path& dosdevices, const std::string& name) {
  try {
    line.emplace(dosdevices, name);
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: robot_end <dosdevices folder> <COM number> -- <command>...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    return Usage();
  }
  const fs::path dosdevices = argv[1];
  const int number = std::atoi(argv[2]);
  if (number <= 0) {
    return Usage();
  }

  const std::string comName = "com" + std::to_string(number);
  std::optional<RobotEnd> line;
  if (!OpenLine(line, dosdevices, comName)) {
    return 1;
  }

  const TempFolder folder;
  const fs::path& control = folder.Path();
  const fs::path received = control / "received";
  const fs::path plain = control / "plain-file";
  Touch(received);
  Touch(plain);

  const std::string com = "COM" + std::to_string(number);
  const std::string fileCom = "COM" + std::to_string(number + 1);
  const fs::path comLink = dosdevices / comName;
  const fs::path fileLink = dosdevices / ("com" + std::to_string(number + 1));
  Remove(fileLink);
  fs::create_symlink(plain, fileLink);

  setenv("TARVIK_TEST_COM", com.c_str(), 1);
  setenv("TARVIK_TEST_FILE_COM", fileCom.c_str(), 1);
  setenv("TARVIK_TEST_LINE", ("Z:" + control.string()).c_str(), 1);

  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    std::perror(argv[4]);
    _exit(127);
  }

  const int record = open(received.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  std::size_t toDrop = 0;
  bool holding = false;
  int status = 0;
  std::array<char, 4096> buffer{};
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) {
      break;
    }
    const bool wantHangUp = Exists(control / "hangup");
    if (line && wantHangUp) {
      line.reset();
      Touch(control / "hungup");
    } else if (!line && !wantHangUp) {
      if (!OpenLine(line, dosdevices, comName)) {
        break;
      }
      toDrop = 0;
      Remove(control / "hungup");
    }
    const bool wantHold = Exists(control / "hold");
    if (line && wantHold && !holding) {
      toDrop += line->Fill();
      holding = true;
      Touch(control / "held");
    } else if (holding && !wantHold) {
      holding = false;
      Remove(control / "held");
    }
    if (!line || holding) {
      usleep(5000);
      continue;
    }
    pollfd ready{line->Controller(), POLLIN, 0};
    if (poll(&ready, 1, 5) <= 0) {
      continue;
    }
    const ssize_t n = read(line->Controller(), buffer.data(), buffer.size());
    if (n <= 0) {
      continue;
    }
    std::size_t skip = std::min(toDrop, static_cast<std::size_t>(n));
    toDrop -= skip;
    if (static_cast<std::size_t>(n) > skip) {
      const ssize_t kept = n - static_cast<ssize_t>(skip);
      if (write(record, buffer.data() + skip, static_cast<std::size_t>(kept)) != kept) {
        std::perror("record");
      }
    }
  }

  Remove(comLink);
  Remove(fileLink);
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
