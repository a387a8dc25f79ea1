// The Windows program's figures under Wine, on the X display of the environment and in its Wine
// prefix (WINEPREFIX, named again on the command line), with the prefix's server already up: start
// to a mapped window and resident size beside the floor (the program's window with no logic) and
// the bare Win32 window, started in turn, each from a fresh folder of its own; then the CPU the
// program takes while connected to a pseudo-terminal mapped as COM3, pose unchanged, beside the
// bare window running a timer of the program's tick; then, given the drawing program, the Robot
// window's scene drawn with GDI beside the Motion plot, as that program times them under Wine.
//
// Usage: wine_figures <runs> <wine loader> <prefix> <program.exe> <bare window.exe> <floor.exe>
//                     [<robot drawing.exe>]

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/figures.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tarvik::bench::Clock;
using tarvik::bench::Format;

constexpr int kMapTimeoutMs = 30'000;
// Resident size is read this long after the window is mapped, once its first paint is done.
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kIdleSpan = std::chrono::seconds(10);

// Tells of every top-level window that is mapped on the display.
class MapWatch {
 public:
  MapWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
      throw std::runtime_error("cannot open the X display named in DISPLAY");
    }
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~MapWatch() { XCloseDisplay(display_); }
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;
  MapWatch(MapWatch&&) = delete;
  MapWatch& operator=(MapWatch&&) = delete;

  // Drops what has been reported so far.
  void Forget() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  // The next window a program maps for itself (menus and tooltips, which bypass a window
  // manager, do not count); 0 after `timeoutMs`.
  Window NextMapped(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && event.xmap.override_redirect == False) {
          return event.xmap.window;
        }
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return 0;
      }
      pollfd readable{ConnectionNumber(display_), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left));
    }
  }

 private:
  Display* display_;
};

pid_t Spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + args[0]);
  }
  return pid;
}

void Await(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  Await(pid);
}

// The pointer rests off both windows while they idle: Wine follows a pointer over a control that
// asked to hear when it leaves (the mode buttons do, for their hover look) by polling it on a
// timer, which the bare window, having no controls, would never pay.
void ParkPointer() { Await(Spawn({"xdotool", "mousemove", "0", "0"})); }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double ResidentKiB(pid_t pid) {
  std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) {
      return std::strtod(line.c_str() + 6, nullptr);
    }
  }
  return 0;
}

// The CPU time all threads of a process have had so far, in nanoseconds: the scheduler's own
// account, finer than the clock ticks of /proc/<pid>/stat.
double CpuNanoseconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    total += std::strtod(ReadText(task.path() / "schedstat").c_str(), nullptr);
  }
  return total;
}

// The prefix's Wine server works in /tmp/.wine-<uid>/server-<device>-<inode> of the prefix.
pid_t PrefixServer(const fs::path& prefix) {
  struct stat info {};
  if (stat(prefix.c_str(), &info) != 0) {
    return 0;
  }
  std::array<char, 96> name{};
  std::snprintf(name.data(), name.size(), "server-%llx-%llx",
                static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::error_code ignored;
    const fs::path cwd = fs::read_symlink(entry.path() / "cwd", ignored);
    const fs::path exe = fs::read_symlink(entry.path() / "exe", ignored);
    if (cwd.filename() == name.data() && exe.filename().string().starts_with("wineserver")) {
      return static_cast<pid_t>(std::atoi(pid.c_str()));
    }
  }
  return 0;
}

struct Start {
  double mappedMs = 0;
  double residentKiB = 0;
};

class Starter {
 public:
  Starter(MapWatch& watch, std::string wine) : watch_(watch), wine_(std::move(wine)) {}

  // `exe` from a fresh folder: the time from spawn until its window is mapped, and its resident
  // size a moment later.
  Start Once(const fs::path& exe, const std::string& argument = {}) {
    const tarvik::test::TempFolder folder;
    const fs::path copy = folder.Path() / exe.filename();
    fs::copy_file(exe, copy);
    watch_.Forget();
    const Clock::time_point started = Clock::now();
    const pid_t pid =
        Spawn(argument.empty() ? std::vector<std::string>{wine_, copy.string()}
                               : std::vector<std::string>{wine_, copy.string(), argument});
    const Window window = watch_.NextMapped(kMapTimeoutMs);
    Start start;
    start.mappedMs = tarvik::bench::MillisecondsSince(started);
    if (window != 0) {
      std::this_thread::sleep_for(kSettle);
      start.residentKiB = ResidentKiB(pid);
    }
    Stop(pid);
    if (window == 0) {
      throw std::runtime_error(exe.string() + " mapped no window");
    }
    return start;
  }

 private:
  MapWatch& watch_;
  std::string wine_;
};

struct Starts {
  std::vector<double> ms;
  std::vector<double> kib;
  void Add(const Start& start) {
    ms.push_back(start.mappedMs);
    kib.push_back(start.residentKiB);
  }
  [[nodiscard]] double Ms() const { return tarvik::bench::Median(ms); }
  [[nodiscard]] double MiB() const { return tarvik::bench::Median(kib) / 1024; }
};

void StartRows(Starter& starter, int runs, const fs::path& program, const fs::path& bare,
               const fs::path& floor) {
  // The first start of each fills the caches and brings up the prefix's services.
  starter.Once(program);
  starter.Once(floor);
  starter.Once(bare);
  starter.Once(bare, "libraries");
  Starts measured;
  Starts floors;
  Starts reference;
  Starts libraries;
  for (int run = 0; run < runs; ++run) {
    measured.Add(starter.Once(program));
    floors.Add(starter.Once(floor));
    reference.Add(starter.Once(bare));
    libraries.Add(starter.Once(bare, "libraries"));
  }
  using tarvik::bench::PrintRow;
  using tarvik::bench::Ratio;
  PrintRow("start to window mapped beside the floor, Wine on Xvfb",
           Format("%.0f ms", measured.Ms()),
           Format("%.0f ms the same window with no logic (floor)", floors.Ms()),
           Ratio(measured.Ms(), floors.Ms()), "≤ 1.15×", measured.Ms() <= 1.15 * floors.Ms());
  PrintRow("resident memory (VmRSS) 0.5 s after the map beside the floor, Wine",
           Format("%.1f MiB", measured.MiB()), Format("%.1f MiB floor", floors.MiB()),
           Ratio(measured.MiB(), floors.MiB()), "≤ 1.1×", measured.MiB() <= 1.1 * floors.MiB());
  PrintRow("start to window mapped, Wine on Xvfb", Format("%.0f ms", measured.Ms()),
           Format("%.0f ms bare Win32 window with one menu", reference.Ms()),
           Ratio(measured.Ms(), reference.Ms()), "≤ 1.5×", measured.Ms() <= 1.5 * reference.Ms());
  PrintRow("resident memory (VmRSS) 0.5 s after the map, Wine", Format("%.1f MiB", measured.MiB()),
           Format("%.1f MiB bare Win32 window", reference.MiB()),
           Ratio(measured.MiB(), reference.MiB()), "≤ 1.3×",
           measured.MiB() <= 1.3 * reference.MiB());
  PrintRow("the same beside the bare window with comctl32, comdlg32 and shell32 loaded",
           Format("%.0f ms", measured.Ms()) + Format(", %.1f MiB", measured.MiB()),
           Format("%.0f ms", libraries.Ms()) + Format(", %.1f MiB", libraries.MiB()),
           Ratio(measured.Ms(), libraries.Ms()) + ", " + Ratio(measured.MiB(), libraries.MiB()),
           "(context)", std::nullopt);
}

struct Idle {
  double programPercent = 0;
  double serverPercent = 0;
};

// The CPU `pid` and the prefix's Wine server take over the idle span.
Idle IdleOf(pid_t pid, const fs::path& prefix) {
  const pid_t server = PrefixServer(prefix);
  const double programBefore = CpuNanoseconds(pid);
  const double serverBefore = server != 0 ? CpuNanoseconds(server) : 0;
  const Clock::time_point started = Clock::now();
  std::this_thread::sleep_for(kIdleSpan);
  const double nanoseconds =
      std::chrono::duration<double, std::nano>(Clock::now() - started).count();
  Idle idle;
  idle.programPercent = 100 * (CpuNanoseconds(pid) - programBefore) / nanoseconds;
  idle.serverPercent =
      server != 0 ? 100 * (CpuNanoseconds(server) - serverBefore) / nanoseconds : 0;
  return idle;
}

std::string Shown(const Idle& idle) {
  return Format("%.3f %%", idle.programPercent) + Format(" / %.3f %%", idle.serverPercent);
}

// Connects with Ctrl+N through real key events, then measures the idle span; then the same for
// the bare window with the tick's timer.
void IdleRow(MapWatch& watch, const std::string& wine, const fs::path& prefix,
             const fs::path& program, const fs::path& bare) {
  const tarvik::test::PtyPair line;
  line.MakeRaw();
  const fs::path com3 = prefix / "dosdevices" / "com3";
  std::error_code ignored;
  fs::remove(com3, ignored);
  fs::create_symlink(line.DevicePath(), com3);

  const tarvik::test::TempFolder folder;
  const fs::path copy = folder.Path() / program.filename();
  fs::copy_file(program, copy);
  watch.Forget();
  const pid_t pid = Spawn({wine, copy.string()});
  const Window window = watch.NextMapped(kMapTimeoutMs);
  std::string received;
  if (window != 0) {
    std::this_thread::sleep_for(kSettle);
    Await(Spawn({"xdotool", "windowfocus", "--sync", std::to_string(window), "key",
                 "--clearmodifiers", "ctrl+n"}));
    ParkPointer();
    // Connect sends the pose at once.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (received.size() < 13 && Clock::now() < deadline) {
      line.ReadSome(received, 100);
    }
  }
  const char* figure = "CPU idle for 10 s, connected, pose unchanged, Wine (program / Wine server)";
  if (received.size() < 13) {
    Stop(pid);
    fs::remove(com3, ignored);
    tarvik::bench::PrintRow(figure, "not connected", "—", "—", "< 0.1 %", false);
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Idle measured = IdleOf(pid, prefix);
  Stop(pid);
  fs::remove(com3, ignored);

  const tarvik::test::TempFolder bareFolder;
  const fs::path bareCopy = bareFolder.Path() / bare.filename();
  fs::copy_file(bare, bareCopy);
  watch.Forget();
  const pid_t barePid = Spawn({wine, bareCopy.string(), "timer"});
  watch.NextMapped(kMapTimeoutMs);
  ParkPointer();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Idle reference = IdleOf(barePid, prefix);
  Stop(barePid);

  tarvik::bench::PrintRow(figure, Shown(measured),
                          Shown(reference) + " bare window with a 200 ms timer", "—", "< 0.1 %",
                          measured.programPercent < 0.1);
}

// The drawing program prints its own row; it is passed on as it came.
void RobotDrawRow(const std::string& wine, const fs::path& drawing) {
  const std::string command = "'" + wine + "' '" + drawing.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot start " + drawing.string());
  }
  std::string row;
  std::array<char, 1024> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) {
    row += chunk.data();
  }
  pclose(pipe);
  if (row.rfind("| ", 0) != 0) {
    tarvik::bench::PrintRow("Robot window's scene drawn with GDI, Wine", "no figure", "—", "—",
                            "< 1 ms", false);
    return;
  }
  std::fputs(row.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr,
                 "usage: %s <runs> <wine loader> <prefix> <program.exe> <bare window.exe> "
                 "<floor.exe> [<robot drawing.exe>]\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string wine = argv[2];
  const fs::path prefix = fs::absolute(argv[3]);
  const fs::path program = fs::absolute(argv[4]);
  const fs::path bare = fs::absolute(argv[5]);
  const fs::path floor = fs::absolute(argv[6]);
  try {
    MapWatch watch;
    Starter starter(watch, wine);
    StartRows(starter, runs, program, bare, floor);
    IdleRow(watch, wine, prefix, program, bare);
    if (argc == 8) {
      RobotDrawRow(wine, fs::absolute(argv[7]));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wine_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
