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
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

void Touch(const fs::path& path) { std::ofstream{path}; }

void Remove(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Writes filler into the terminal side until the kernel takes no more; returns how much it took.
// The kernel refuses a large write while room for a small one is left, so the pieces shrink down
// to single bytes; and it frees room in the background, so only a pause that frees none ends it.
std::size_t Fill(int terminal) {
  std::array<char, 4096> filler{};
  filler.fill('#');
  std::size_t total = 0;
  for (int quietRounds = 0; quietRounds < 3;) {
    std::size_t round = 0;
    for (const std::size_t piece :
         {std::size_t{4096}, std::size_t{256}, std::size_t{16}, std::size_t{1}}) {
      for (;;) {
        const ssize_t n = write(terminal, filler.data(), piece);
        if (n <= 0) {
          break;
        }
        round += static_cast<std::size_t>(n);
      }
    }
    total += round;
    quietRounds = round == 0 ? quietRounds + 1 : 0;
    usleep(20000);
  }
  return total;
}

// A pseudo-terminal in raw mode, both ends non-blocking; `device` names the terminal side.
bool OpenLine(int& master, int& terminal, std::string& device) {
  std::array<char, 128> name{};
  if (openpty(&master, &terminal, name.data(), nullptr, nullptr) != 0) {
    std::perror("openpty");
    return false;
  }
  termios raw{};
  tcgetattr(terminal, &raw);
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
  fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(terminal, F_SETFD, FD_CLOEXEC);
  device = name.data();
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

  int master = -1;
  int terminal = -1;
  std::string device;
  if (!OpenLine(master, terminal, device)) {
    return 1;
  }

  std::string folder = (fs::temp_directory_path() / "robot-end-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path control = folder;
  const fs::path received = control / "received";
  const fs::path plain = control / "plain-file";
  Touch(received);
  Touch(plain);

  const std::string com = "COM" + std::to_string(number);
  const std::string fileCom = "COM" + std::to_string(number + 1);
  const fs::path comLink = dosdevices / ("com" + std::to_string(number));
  const fs::path fileLink = dosdevices / ("com" + std::to_string(number + 1));
  Remove(comLink);
  Remove(fileLink);
  fs::create_symlink(device, comLink);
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
    if (master >= 0 && wantHangUp) {
      close(master);
      close(terminal);
      master = -1;
      Touch(control / "hungup");
    } else if (master < 0 && !wantHangUp) {
      if (!OpenLine(master, terminal, device)) {
        break;
      }
      Remove(comLink);
      fs::create_symlink(device, comLink);
      toDrop = 0;
      Remove(control / "hungup");
    }
    const bool wantHold = Exists(control / "hold");
    if (master >= 0 && wantHold && !holding) {
      toDrop += Fill(terminal);
      holding = true;
      Touch(control / "held");
    } else if (holding && !wantHold) {
      holding = false;
      Remove(control / "held");
    }
    if (master < 0 || holding) {
      usleep(5000);
      continue;
    }
    pollfd line{master, POLLIN, 0};
    if (poll(&line, 1, 5) <= 0) {
      continue;
    }
    const ssize_t n = read(master, buffer.data(), buffer.size());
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
  std::error_code ignored;
  fs::remove_all(control, ignored);
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
