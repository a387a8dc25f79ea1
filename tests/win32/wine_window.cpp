/*
 * Runs the real program under Wine on a test X display and drives it from outside, as a user
 * would. The constructor sets up a scratch folder and a pseudo-terminal linked as Wine's com3;
 * Start then launches the program and measures its window. Those measurements turn client
 * coordinates into screen positions for the pointer and pixel helpers, so Start must succeed
 * first. Input, window searches and pictures go through shell commands, while serial bytes are
 * read straight from the pseudo-terminal's master end. Because the program works in its own time,
 * results are polled for against deadlines.
 */
#include "tests/win32/wine_window.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace tarvik::win32::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Client area size at 96 dpi; Scaled turns it into screen pixels for the dpi given to Start.
constexpr int kClientWidth = 416;
constexpr int kClientHeight = 289;

std::string Environment(const char* name) {
  // The test runs on one thread; nothing sets the environment meanwhile.
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
  return value != nullptr ? value : "";
}

// Makes one shell word of any text. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The arguments reach the shell as they stand, so callers can add redirections but must quote free
// text themselves.
std::string Xdotool(const std::string& arguments, int* status = nullptr) {
  return RunCommand(
      "DISPLAY=" + Quoted(Environment("TARVIK_TEST_DISPLAY")) + " xdotool " + arguments, status);
}

}  // namespace

// Collects standard output alone. A command ended by a signal gives status -1; if the pipe can't
// be opened, the output is empty and status keeps its old value.
std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  std::array<char, 4096> buffer{};
  // Appending by count keeps zero bytes, which the raw pixel output of import may contain.
  for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    output.append(buffer.data(), n);
  }
  const int result = pclose(pipe);
  if (status != nullptr) {
    *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }
  return output;
}

// An empty result means the tests can run; otherwise it is the reason to show for not running
// them.
std::string MissingForWineWindow() {
  if (Environment("TARVIK_TEST_DISPLAY").empty()) {
    return "no X display for Wine (scripts/test-windows starts one and sets TARVIK_TEST_DISPLAY)";
  }
  for (const char* tool : {"xdotool", "xclip", "import"}) {
    int status = 0;
    RunCommand(std::string("command -v ") + tool + " >/dev/null", &status);
    if (status != 0) {
      return std::string(tool) + " is not installed (scripts/install-deps windows installs it)";
    }
  }
  if (Environment("TARVIK_TARVIK_EXE").empty() || Environment("TARVIK_WINE").empty()) {
    return "run by ctest, which names tarvik.exe and Wine";
  }
  return {};
}

WineWindow::WineWindow() {
  // mkdtemp writes the final name over the X's in place, so folder_ is taken from pattern after
  // the call.
  std::string pattern = (fs::temp_directory_path() / "tarvik-wine-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) {
    folder_ = pattern;
  }
  fs::create_directory(folder_ / "Models");
  fs::copy_file(Environment("TARVIK_TARVIK_EXE"), folder_ / "tarvik.exe");
  PlugIn();
}

// Gives Wine a fresh serial line: the test holds the master end and com3 links to the terminal
// end. Any earlier line is hung up first, so this also serves to plug in again after HangUp.
void WineWindow::PlugIn() {
  HangUp();
  std::array<char, 128> name{};
  if (openpty(&master_, &terminal_, name.data(), nullptr, nullptr) == 0) {
    // Raw mode stops the terminal layer from echoing, translating line ends or holding bytes back
    // until a line is complete.
    termios raw{};
    tcgetattr(terminal_, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal_, TCSANOW, &raw);
    // Take reads until nothing is left, and without O_NONBLOCK its last read would hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The program forked in Start must not inherit these ends, or closing them in HangUp would not
    // hang up the line.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    comLink_ = fs::path(Environment("WINEPREFIX")) / "dosdevices" / "com3";
    std::error_code ignored;
    // On the first call HangUp did not yet know this path, and create_symlink fails if a link left
    // by an earlier run is still there.
    fs::remove(comLink_, ignored);
    fs::create_symlink(name.data(), comLink_);
  }
}

WineWindow::~WineWindow() {
  // WaitForExit sets program_ to -1 once it has reaped the program, so a process id that may since
  // have been reused is not killed here.
  if (program_ > 0) {
    kill(program_, SIGKILL);
    waitpid(program_, nullptr, 0);
  }
  HangUp();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

// Rounds to the nearest pixel by adding half the divisor: 289 at 120 dpi is (34680 + 48) / 96 =
// 361.
int WineWindow::Scaled(int pixels) const { return (pixels * dpi_ + 48) / 96; }

// False means that no window appeared within 20 seconds or that it did not get the focus within 10
// more. The dpi is only recorded for Scaled; it is not passed to the program.
bool WineWindow::Start(const std::vector<std::string>& arguments, int dpi) {
  dpi_ = dpi;
  const std::string wine = Environment("TARVIK_WINE");
  const std::string display = Environment("TARVIK_TEST_DISPLAY");
  // In its own folder, as a user starts it, on the tests' display.
  std::vector<std::string> words = {"/usr/bin/env",   "-C", folder_.string(), "DISPLAY=" + display,
                                    "WINEDEBUG=-all", wine, "tarvik.exe"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // execv wants mutable pointers and a closing null. They point into words, which must not change
  // from here on.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  // A start after an earlier run's end finds the new run's window.
  window_.clear();
  program_ = fork();
  if (program_ == 0) {
    execv(argv.front(), argv.data());
    // Reached only if execv fails. _exit keeps the child from flushing the test's copied output
    // buffers or running its exit handlers.
    _exit(127);
  }
  const auto deadline = steady_clock::now() + std::chrono::seconds(20);
  while (window_.empty() && steady_clock::now() < deadline) {
    std::istringstream found(
        Xdotool("search --onlyvisible --name '^Tarvik Controller v1.0' 2>/dev/null"));
    // Takes the first id if the search lists several, and leaves window_ empty if it lists none.
    found >> window_;
    if (window_.empty()) {
      std::this_thread::sleep_for(milliseconds(50));
    }
  }
  if (window_.empty()) {
    return false;
  }
  // The X window holds the frame Wine draws itself: equal borders, the caption and the menu bar
  // above the client area.
  const auto [x, y, width, height] = PlaceOf(window_);
  // At 96 dpi a frame 424 wide gives a border of (424 - 416) / 2 = 4. The top of the client area
  // is measured up from the bottom edge, so the heights of caption and menu bar need not be known.
  const int border = (width - Scaled(kClientWidth)) / 2;
  origin_ = {x + border, y + height - border - Scaled(kClientHeight)};
  clientWidth_ = width - 2 * border;
  frameCorner_ = {x + width, y};
  // A click on the client area's bare background gives the window the focus and changes nothing;
  // the keys a test presses next go where the focus is once Wine has moved it.
  Click({275, 240});
  return WaitForFocus(window_, std::chrono::seconds(10));
}

// Gives the exit code, or 128 plus the signal number, so 137 after SIGKILL; nullopt means the
// program still runs at the limit.
std::optional<int> WineWindow::WaitForExit(milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  while (steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(program_, &status, WNOHANG) == program_) {
      program_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Keeps the line drained so that a program still sending can't block on a full buffer. These
    // bytes are dropped; a test that needs them must take them before waiting.
    Take();
    std::this_thread::sleep_for(milliseconds(20));
  }
  return std::nullopt;
}

// Client points are given in 96 dpi units, whatever dpi the window runs at.
Point WineWindow::Screen(Point client) const {
  return {origin_.x + Scaled(client.x), origin_.y + Scaled(client.y)};
}

void WineWindow::MoveTo(Point client) const {
  const Point at = Screen(client);
  // Not --sync, which waits for ever when the pointer is there already.
  Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
  std::this_thread::sleep_for(milliseconds(30));
}

void WineWindow::Click(Point client) const {
  MoveTo(client);
  Xdotool("click 1");
}

void WineWindow::DoubleClick(Point client) const {
  MoveTo(client);
  // One xdotool run makes both clicks, so starting a second process can't stretch the gap between
  // them.
  Xdotool("click --repeat 2 --delay 80 1");
}

// Leaves the button down until Release, so that a MoveTo in between drags.
void WineWindow::Press(Point client) const {
  MoveTo(client);
  Xdotool("mousedown 1");
}

void WineWindow::Release() const { Xdotool("mouseup 1"); }

// Counts screen columns from the leftmost dark pixel to the rightmost, gaps included: dark columns
// 3 and 10 give 8. No dark pixel, or a capture of the wrong size, gives 0.
int WineWindow::InkWidth(Point from, Point to) const {
  const Point top = Screen(from);
  const Point bottom = Screen(to);
  const int width = bottom.x - top.x;
  const int height = bottom.y - top.y;
  // The display's own pixels, one grey byte each, row by row.
  const std::string pixels = RunCommand(
      "import -display " + Quoted(Environment("TARVIK_TEST_DISPLAY")) + " -window root -crop " +
      std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(top.x) + "+" +
      std::to_string(top.y) + " +repage -depth 8 gray:- 2>/dev/null");
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width * height)) {
    return 0;
  }
  constexpr unsigned char kDark = 96;
  int first = width;
  int last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Where char is signed, a light grey of 128 or more would turn negative without the cast and
      // count as dark.
      if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]) < kDark) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return last >= first ? last - first + 1 : 0;
}

void WineWindow::ClickCloseBox() const {
  // Inside the border and the box's margin, halfway down the small caption.
  constexpr Point kFromCorner{-12, 10};
  // The offsets are plain screen pixels, not scaled by dpi: a corner at (500, 100) is clicked at
  // (488, 110).
  Xdotool("mousemove " + std::to_string(frameCorner_.x + kFromCorner.x) + " " +
          std::to_string(frameCorner_.y + kFromCorner.y));
  std::this_thread::sleep_for(milliseconds(30));
  Xdotool("click 1");
}

void WineWindow::Key(const std::string& keys) { Xdotool("key --delay 30 " + keys); }

void WineWindow::Type(const std::string& text) { Xdotool("type --delay 30 " + Quoted(text)); }

// Returns at once with whatever has arrived, possibly nothing; the bytes are then gone from the
// line.
std::string WineWindow::Take() {
  std::string taken;
  if (master_ < 0) {
    return taken;
  }
  std::array<char, 4096> buffer{};
  for (ssize_t n = 0; (n = read(master_, buffer.data(), buffer.size())) > 0;) {
    taken.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return taken;
}

// May return more than asked, since Take empties the line, or fewer when the limit passes or the
// line is hung up.
std::string WineWindow::TakeAtLeast(std::size_t bytes, milliseconds limit) {
  std::string taken;
  const auto deadline = steady_clock::now() + limit;
  while (taken.size() < bytes && steady_clock::now() < deadline && master_ >= 0) {
    pollfd line{master_, POLLIN, 0};
    // The short wait lets the loop look at the deadline again; the result can be ignored because
    // Take never blocks.
    poll(&line, 1, 10);
    taken += Take();
  }
  return taken;
}

// Removing the link also keeps com3 from being opened again. The -1 marks make a second call
// harmless and let Take return empty.
void WineWindow::HangUp() {
  if (master_ >= 0) {
    close(master_);
    close(terminal_);
    master_ = -1;
    terminal_ = -1;
  }
  std::error_code ignored;
  fs::remove(comLink_, ignored);
}

// The program may fill the clipboard after the key press returns, so an empty answer is asked for
// again. One xclip call may last 5 seconds, so the wait can overrun the limit.
std::string WineWindow::ClipboardText(milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  std::string text;
  while (text.empty() && steady_clock::now() < deadline) {
    text = RunCommand("DISPLAY=" + Quoted(Environment("TARVIK_TEST_DISPLAY")) +
                      " timeout 5 xclip -o -selection clipboard 2>/dev/null");
    if (text.empty()) {
      std::this_thread::sleep_for(milliseconds(100));
    }
  }
  return text;
}

namespace {

std::vector<std::string> WindowsNamed(const std::string& title) {
  std::istringstream found(
      Xdotool("search --onlyvisible --name " + Quoted(title) + " 2>/dev/null"));
  std::vector<std::string> windows;
  for (std::string id; found >> id;) {
    windows.push_back(id);
  }
  return windows;
}

// Until `done` holds, looked at every 50 ms; false when the time ran out first.
template <typename Condition>
bool Until(milliseconds limit, Condition done) {
  const auto deadline = steady_clock::now() + limit;
  for (;;) {
    // Tested before the deadline, so the condition is looked at at least once, even with a limit
    // of zero.
    if (done()) {
      return true;
    }
    if (steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
}

}  // namespace

// Ids are compared as text, so the window must be given in the form xdotool prints.
bool WineWindow::WaitForFocus(const std::string& window, milliseconds limit) {
  return Until(limit, [&window] {
    std::istringstream focused(Xdotool("getwindowfocus 2>/dev/null"));
    std::string id;
    focused >> id;
    return id == window;
  });
}

// The main window matches the title too, so one match may remain. Each of the two waits gets the
// full limit, so 2 seconds can become 4.
bool WineWindow::WaitForBoxGone(const std::string& title, milliseconds limit) const {
  return Until(limit, [&title] { return WindowsNamed(title).size() <= 1; }) &&
         WaitForFocus(window_, limit);
}

std::size_t WineWindow::VisibleWindows() { return WindowsNamed("").size(); }

// Take the earlier count from VisibleWindows before the action that should open a window, or the
// new one may already be in it.
bool WineWindow::WaitForMoreWindows(std::size_t before, milliseconds limit) {
  return Until(limit, [before] { return VisibleWindows() > before; });
}

ScreenRect WineWindow::PlaceOf(const std::string& window) {
  std::istringstream geometry(Xdotool("getwindowgeometry --shell " + window));
  ScreenRect place;
  for (std::string line; std::getline(geometry, line);) {
    // Skips the key and its equals sign: WIDTH=424 read from position 6 gives 424.
    const auto value = [&line](std::size_t from) { return std::atoi(line.c_str() + from); };
    if (line.rfind("X=", 0) == 0) {
      place.x = value(2);
    } else if (line.rfind("Y=", 0) == 0) {
      place.y = value(2);
    } else if (line.rfind("WIDTH=", 0) == 0) {
      place.width = value(6);
    } else if (line.rfind("HEIGHT=", 0) == 0) {
      place.height = value(7);
    }
  }
  return place;
}

// A checksum line, useful only for telling whether two pictures are the same.
std::string WineWindow::PictureOf(const std::string& window) {
  return RunCommand("DISPLAY=" + Quoted(Environment("TARVIK_TEST_DISPLAY")) + " import -window " +
                    window + " rgb:- 2>/dev/null | md5sum");
}

// Takes screen coordinates, unlike Press and MoveTo.
void WineWindow::DragOnScreen(Point from, Point to) {
  const auto moveTo = [](Point at) {
    Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    std::this_thread::sleep_for(milliseconds(30));
  };
  moveTo(from);
  Xdotool("mousedown 1");
  constexpr int kSteps = 5;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 200
    // the stops are 120, 140, 160, 180 and 200.
    moveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
  }
  Xdotool("mouseup 1");
  std::this_thread::sleep_for(milliseconds(100));
}

// Gives one 0xRRGGBB value per pixel, row by row, so bytes 255, 128, 0 become 0xFF8000. Only the
// size in place is used; if it doesn't fit the capture, the result is empty.
std::vector<std::uint32_t> WineWindow::Pixels(const std::string& window, const ScreenRect& place) {
  const std::string bytes =
      RunCommand("DISPLAY=" + Quoted(Environment("TARVIK_TEST_DISPLAY")) + " import -window " +
                 Quoted(window) + " -depth 8 rgb:- 2>/dev/null");
  const auto count = static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height);
  std::vector<std::uint32_t> pixels;
  if (bytes.size() != count * 3) {
    return pixels;
  }
  pixels.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i * 3 + k]); };
    pixels.push_back(static_cast<std::uint32_t>(byte(0)) << 16U |
                     static_cast<std::uint32_t>(byte(1)) << 8U | byte(2));
  }
  return pixels;
}

// For titles the main window does not match: the first match is enough. Use WaitForWindow where
// the main window matches as well.
std::optional<std::string> WineWindow::WaitForOnlyWindow(const std::string& title,
                                                         milliseconds limit) {
  std::optional<std::string> found;
  Until(limit, [&] {
    const std::vector<std::string> windows = WindowsNamed(title);
    if (!windows.empty()) {
      found = windows.front();
    }
    return found.has_value();
  });
  return found;
}

std::optional<std::string> WineWindow::WaitForWindow(const std::string& title, milliseconds limit) {
  std::optional<std::string> found;
  Until(limit, [&] {
    const std::vector<std::string> windows = WindowsNamed(title);
    // One match is the main window itself, so a box has opened only when there are two; the last
    // one listed is taken as the box.
    if (windows.size() > 1) {
      found = windows.back();
    }
    return found.has_value();
  });
  return found;
}

}  // namespace tarvik::win32::testing
