// The window's figures, with the real window over the real panel in this process: CPU while
// idle and connected, a slider moved in auto mode to its frame on the line beside the send tick,
// a million-line model loaded and drawn beside loading the file alone, and the list commands on
// a long list beside a relayout of the view timed in the same rounds, as the machine's speed
// drifts from one second to the next, and the pace of Play beside the interval set.

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "bench/common/drag_walk.h"
#include "bench/common/figures.h"
#include "bench/common/robot_line.h"
#include "bench/common/timed_play.h"
#include "link/frame.h"
#include "motion/motion_timing.h"
#include "panel/main.h"
#include "store/list_file.h"
#include "window/look.h"
#include "window/main_window.h"
#include "window/motion_window.h"
#include "window/qt_front_end.h"
#include "window/robot_window.h"

namespace tarvik::bench {
namespace {

std::string Platform() { return QGuiApplication::platformName().toStdString(); }

class BenchFrontEnd final : public window::QtFrontEnd {
 public:
  using QtFrontEnd::QtFrontEnd;
  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& /*startFolder*/,
      const std::filesystem::path& /*previous*/) override {
    return openAnswer;
  }
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "window error: %s\n", text.c_str());
  }
  void EndProcess(int /*exitCode*/) override {}
  std::optional<std::filesystem::path> openAnswer;
};

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Called whenever bytes reach the robot's end; Serve uses it to stop waiting early.
std::function<void()>& OnReceived() {
  static std::function<void()> hook;
  return hook;
}

// Serves the event loop for `ms` milliseconds, or until `done` holds after bytes arrived.
void Serve(int ms, const std::function<bool()>& done = {}) {
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(ms);
  OnReceived() = [&] {
    if (done && done()) {
      loop.quit();
    }
  };
  loop.exec();
  OnReceived() = nullptr;
}

void WriteList(const std::filesystem::path& path, int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 36);
  for (int i = 0; i < lines; ++i) {
    text += "664, 1428, 1414, 1407, 2070, 2178,\r\n";
  }
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A started, shown window in a program folder of its own, with a robot line as "COM3".
class Program {
 public:
  Program()
      : line_(folder_.Path()),
        frontEnd_(folder_.Path(), {}),
        form_(frontEnd_),
        window_(form_, frontEnd_) {
    window_.Start();
    if (!QTest::qWaitForWindowExposed(&window_)) {
      throw std::runtime_error("the window was never shown");
    }
    robot_ = std::make_unique<QSocketNotifier>(line_.Controller(), QSocketNotifier::Read);
    QObject::connect(robot_.get(), &QSocketNotifier::activated, [this] {
      const Clock::time_point now = Clock::now();
      std::array<char, 4096> chunk{};
      for (;;) {
        const ssize_t got = read(line_.Controller(), chunk.data(), chunk.size());
        if (got <= 0) {
          break;
        }
        received_.append(chunk.data(), static_cast<std::size_t>(got));
        lastArrival_ = now;
      }
      if (OnReceived()) {
        OnReceived()();
      }
    });
    Serve(100);
  }

  void Connect() {
    form_.Dispatch([this] { form_.Link.port.SetText("COM3"); });
    window_.Refresh();
    Find<QPushButton>("Button4")->click();
    if (!form_.PortUnit.PortConnected) {
      throw std::runtime_error("the window did not connect to its line");
    }
  }
  void AutoMode() {
    if (form_.Modes.automatic.Enabled()) {
      Find<QToolButton>("SpeedButton1")->click();
    }
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = window_.findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) {
      throw std::runtime_error(std::string("no widget ") + name);
    }
    return widget;
  }

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_.Path(); }
  TForm1& Form() { return form_; }
  window::MainWindow& Window() { return window_; }
  BenchFrontEnd& FrontEnd() { return frontEnd_; }
  std::string& Received() { return received_; }
  [[nodiscard]] Clock::time_point LastArrival() const { return lastArrival_; }

 private:
  TempFolder folder_;
  RobotLine line_;
  BenchFrontEnd frontEnd_;
  TForm1 form_;
  window::MainWindow window_;
  std::unique_ptr<QSocketNotifier> robot_;
  std::string received_;
  Clock::time_point lastArrival_;
};

// Ticks of the send timer, timed as they happen; the panel's own handler still runs.
class TickClock {
 public:
  explicit TickClock(TForm1& form) : form_(form), handler_(form.Timer1.OnTimer) {
    form.Timer1.OnTimer = [this] {
      ticks.push_back(Clock::now());
      handler_();
    };
  }
  ~TickClock() { form_.Timer1.OnTimer = handler_; }
  TickClock(const TickClock&) = delete;
  TickClock& operator=(const TickClock&) = delete;

  [[nodiscard]] double MedianIntervalMs() const {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      gaps.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    }
    return Median(gaps);
  }
  std::vector<Clock::time_point> ticks;

 private:
  TForm1& form_;
  std::function<void()> handler_;
};

void IdleAndSlider(bool idle, bool moves) {
  Program program;
  program.Connect();
  program.AutoMode();
  // The first tick sends the pose once; from then on nothing changes.
  Serve(1000);
  program.Received().clear();

  if (idle) {
    constexpr int kIdleMs = 10'000;
    TickClock clock(program.Form());
    const double cpu = CpuMs();
    const Clock::time_point wall = Clock::now();
    Serve(kIdleMs);
    const double usedMs = CpuMs() - cpu;
    const double wallMs = MillisecondsSince(wall);
    const double percent = 100.0 * usedMs / wallMs;
    PrintRow("CPU while idle for 10 s, connected, auto mode, pose unchanged, " + Platform() + " (" +
                 std::to_string(clock.ticks.size()) + " ticks, " +
                 std::to_string(program.Received().size()) + " bytes sent)",
             Format("%.3f %%", percent) + Format(" (%.1f ms CPU)", usedMs), "—", "—", "< 0.1 %",
             percent < 0.1);
  }

  if (!moves) {
    return;
  }
  // The user moves a slider at a moment unrelated to the tick; the next tick sends the pose.
  constexpr int kMoves = 60;
  TickClock clock(program.Form());
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 200);
  std::vector<double> latencies;
  int lost = 0;
  for (int i = 0; i < kMoves; ++i) {
    Serve(pause(random));
    const int k = 1 + i % 6;
    const std::string name = "TrackBar" + std::to_string(k);
    auto* slider = program.Find<QSlider>(name.c_str());
    program.Received().clear();
    const Clock::time_point moved = Clock::now();
    slider->setValue(slider->value() == slider->maximum() ? slider->value() - 1
                                                          : slider->value() + 1);
    Pose pose{};
    for (int j = 1; j <= 6; ++j) {
      pose[static_cast<std::size_t>(j - 1)] = program.Form().Joint(j).TrackBar.Position();
    }
    const TPositionFrame expected = BuildFrame(pose, program.Form().StartLowerLimit());
    Serve(1000, [&] { return program.Received().size() >= expected.size(); });
    if (program.Received() != std::string(expected.begin(), expected.end())) {
      ++lost;
      continue;
    }
    latencies.push_back(
        std::chrono::duration<double, std::milli>(program.LastArrival() - moved).count());
  }
  const double tick = clock.MedianIntervalMs();

  // A drag: the slider moves every 16 ms for 2 s; each tick in between sends the pose reached.
  {
    auto* dragged = program.Find<QSlider>("TrackBar2");
    const int base = dragged->minimum() + 100;
    TickClock dragTicks(program.Form());
    program.Received().clear();
    constexpr int kSteps = 125;
    for (int i = 0; i < kSteps; ++i) {
      dragged->setValue(base + i);
      Serve(16);
    }
    const std::size_t frames = program.Received().size() / kFrameSize;
    const std::size_t ticks = dragTicks.ticks.size();
    PrintRow("slider dragged for 2 s (a move every 16 ms) → frames on the line during the drag",
             std::to_string(frames) + " frames", std::to_string(ticks) + " ticks",
             Ratio(static_cast<double>(frames), static_cast<double>(ticks)), "one frame per tick",
             ticks >= 8 && frames + 1 >= ticks);
  }

  std::vector<double> sorted = latencies;
  const double p50 = Percentile(sorted, 50);
  const double p99 = Percentile(sorted, 99);
  PrintRow("slider moved in auto mode → its frame on the line, p50 / p99 of " +
               std::to_string(kMoves) + " moves (" + std::to_string(lost) + " lost)",
           Format("%.1f", p50) + Format(" / %.1f ms", p99),
           Format("%.1f ms tick (median interval)", tick),
           Ratio(p50, tick) + " / " + Ratio(p99, tick), "within one tick, none lost",
           p99 <= tick + 5.0 && lost == 0);
}

// One pass of the view over its list: laying out every line again and drawing, which any
// command that changes the number of lines costs a list view at the least.
double RelayoutMs(QListView* list) {
  const Clock::time_point start = Clock::now();
  list->doItemsLayout();
  list->viewport()->repaint();
  return MillisecondsSince(start);
}

// A click on a list command, until the list is drawn again.
double ClickMs(QPushButton* button, QListView* list) {
  const Clock::time_point start = Clock::now();
  button->click();
  QCoreApplication::processEvents();
  list->viewport()->repaint();
  return MillisecondsSince(start);
}

// Load Models through the window's button, until the list is drawn at its end.
void BigModel() {
  constexpr int kLines = 1'000'000;
  Program program;
  const std::filesystem::path model = program.Folder() / "big-model.txt";
  WriteList(model, kLines);
  std::vector<double> alone;
  for (int r = 0; r < 3; ++r) {
    const Clock::time_point start = Clock::now();
    const auto lines = LoadListFile(model);
    alone.push_back(MillisecondsSince(start));
  }
  const double loadMs = Median(alone);

  auto* list = program.Find<QListView>("ListBox1");
  program.FrontEnd().openAnswer = model;
  const Clock::time_point start = Clock::now();
  program.Find<QPushButton>("Button12")->click();
  QCoreApplication::processEvents();
  list->viewport()->repaint();
  const double drawnMs = MillisecondsSince(start);
  list->scrollToBottom();
  list->viewport()->repaint();
  const double scrolledMs = MillisecondsSince(start);
  const bool all = program.Form().ListBox1.Count() == kLines && list->model()->rowCount() == kLines;

  // Scrolling about: each step is one event for the user, and none may stall.
  std::mt19937 random(7);
  QScrollBar* bar = list->verticalScrollBar();
  std::uniform_int_distribution<int> where(0, bar->maximum());
  double worstStepMs = 0;
  for (int i = 0; i < 50; ++i) {
    const Clock::time_point step = Clock::now();
    bar->setValue(where(random));
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    worstStepMs = std::max(worstStepMs, MillisecondsSince(step));
  }
  PrintRow(
      "1M-line model (35 MB) shown in the window: Load Models → drawn (→ scrolled to the "
      "end; worst of 50 scroll steps)",
      Format("%.0f ms", drawnMs) + Format(" (%.0f ms;", scrolledMs) +
          Format(" %.1f ms)", worstStepMs),
      Format("%.0f ms LoadListFile alone", loadMs), Ratio(scrolledMs, loadMs), "< 1 s, no freeze",
      all && scrolledMs < 1000 && worstStepMs < 50);

  // Record on the million lines: one more line, not another copy of the list, so no dearer
  // than the pass the view makes over the list anyway.
  auto* recordButton = program.Find<QPushButton>("Button2");
  std::vector<double> records;
  std::vector<double> passes;
  for (int r = 0; r < 5; ++r) {
    passes.push_back(RelayoutMs(list));
    records.push_back(ClickMs(recordButton, list));
  }
  const double recordMs = Median(records);
  const double passMs = Median(passes);
  PrintRow("Record on the 1M-line list in the window, click → list drawn (median of 5)",
           Format("%.2f ms", recordMs),
           Format("%.2f ms one relayout of the view, same rounds", passMs), Ratio(recordMs, passMs),
           "one pass: ≤ 1.25 × one relayout of the view", recordMs <= 1.25 * passMs);
}

struct Rounds {
  double clickMs;
  double passMs;
};

// The medians over `repeats` rounds of one click in the window, until the list is drawn again,
// with `lines` lines and the middle one selected, and of one relayout pass over those lines just
// before it. The list is put back before each round, untimed.
Rounds ClickRounds(Program& program, int lines, const char* button, int repeats = 21) {
  TForm1& form = program.Form();
  auto* list = program.Find<QListView>("ListBox1");
  auto* widget = program.Find<QPushButton>(button);
  std::vector<double> clicks;
  std::vector<double> passes;
  for (int r = 0; r < repeats; ++r) {
    form.Dispatch([&] {
      while (form.ListBox1.Count() > lines) {
        form.ListBox1.Delete(form.ListBox1.Count() - 1);
      }
      while (form.ListBox1.Count() < lines) {
        form.ListBox1.Add("664, 1428, 1414, 1407, 2070, 2178,");
      }
      form.ListBox1.SetItemIndex(lines / 2);
    });
    program.Window().Refresh();
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    passes.push_back(RelayoutMs(list));
    clicks.push_back(ClickMs(widget, list));
  }
  return {Median(clicks), Median(passes)};
}

void ListCommands() {
  constexpr int kLines = 100'000;
  Program program;
  const double empty = ClickRounds(program, 0, "Button2").clickMs;
  const struct {
    const char* name;
    const char* button;
  } commands[] = {
      {"Record", "Button2"}, {"Delete", "Button7"}, {"TOP", "Button10"}, {"ReWrite", "Button13"}};
  for (const auto& command : commands) {
    const auto [ms, pass] = ClickRounds(program, kLines, command.button);
    PrintRow(std::string(command.name) +
                 " on a 100 000-line list in the window, click → list drawn (median of 21;" +
                 Format(" %.3f ms on an empty list)", empty),
             Format("%.3f ms", ms), Format("%.3f ms one relayout of the view, same rounds", pass),
             Ratio(ms, pass), "at most one pass: ≤ 1.25 × one relayout of the view",
             ms <= 1.25 * pass);
  }
}

// Play from no line selected, each frame's arrival at the robot's end noted until `frames` have
// come or `patienceMs` has passed.
std::vector<Clock::time_point> PlayArrivals(Program& program, std::size_t frames, int patienceMs) {
  program.Form().Dispatch([&] { program.Form().ListBox1.SetItemIndex(-1); });
  Serve(200);
  program.Received().clear();
  std::vector<Clock::time_point> arrivals;
  const auto note = [&] {
    while (arrivals.size() < program.Received().size() / kFrameSize) {
      arrivals.push_back(program.LastArrival());
    }
    return arrivals.size() >= frames;
  };
  program.Window().findChild<QAction*>(QStringLiteral("Play1"))->trigger();
  Serve(patienceMs, note);
  note();
  return arrivals;
}

// Play in the real window: the gaps between the frames' arrivals at the robot's end, beside the
// time set, for whole poses and with in-between frames.
void PlaySpacing() {
  constexpr int kPoses = 21;
  Program program;
  program.Find<QToolButton>("SpeedButton2")->click();  // step mode: only the play sends
  program.Connect();
  PoseLines lines;
  for (int i = 0; i < kPoses; ++i) {
    const int position = 1000 + 40 * i;
    lines.push_back(std::to_string(position) + ", 1428, 1414, 1407, 2070, 2178,");
  }
  program.Form().Dispatch([&] { program.Form().ListBox1.SetLines(lines); });
  program.Window().Refresh();

  struct Run {
    int timeMs;
    bool inBetween;
  };
  for (const Run run : {Run{500, false}, Run{500, true}}) {
    program.Form().PlayConfig = PlaySettings{run.timeMs, run.inBetween, Easing::kLinear, false};
    // Every move, the first from the sliders' pose too, has the same frames.
    const MoveTiming timing =
        TimeMove(run.timeMs, StrToInt(program.Form().Link.speed.Text()), run.inBetween);
    const auto frames = static_cast<std::size_t>(kPoses) * static_cast<std::size_t>(timing.frames);
    const std::vector<Clock::time_point> arrivals =
        PlayArrivals(program, frames, run.timeMs * kPoses + 2000);
    if (arrivals.size() != frames) {
      throw std::runtime_error("play: " + std::to_string(arrivals.size()) + " of " +
                               std::to_string(frames) + " frames arrived");
    }
    const double slice = static_cast<double>(run.timeMs) / timing.frames;
    std::vector<double> gaps;
    std::vector<double> errors;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
      gaps.push_back(
          std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
      errors.push_back(std::abs(gaps.back() - slice));
    }
    const double worst = *std::max_element(errors.begin(), errors.end());
    PrintRow("Play, " + std::to_string(run.timeMs) + " ms a pose, in-between frames " +
                 (run.inBetween ? "on" : "off") + ": gap between frames on the line, median (" +
                 std::to_string(gaps.size()) + " gaps, " + Platform() + ")",
             Format("%.2f ms", Median(gaps)) + Format(", worst %.2f ms off", worst),
             Format("%.1f ms set", slice), Ratio(Median(gaps), slice), "within ± 10 ms",
             worst <= 10);
  }
}

// Play of the timed model in the real window, looped: every frame's arrival until `frames` have
// come, then Stop.
std::vector<Clock::time_point> TimedPlayArrivals(bool inBetween, std::size_t frames) {
  Program program;
  program.Find<QToolButton>("SpeedButton2")->click();  // step mode: only the play sends
  program.Form().Dispatch(
      [&] { program.Form().Link.speed.SetText(std::to_string(kTimedPlayBaud)); });
  program.Connect();
  PoseLines lines;
  for (const char* line : kTimedPlayLines) {
    lines.push_back(line);
  }
  program.Form().Dispatch([&] { program.Form().ListBox1.SetLines(lines); });
  program.Window().Refresh();
  program.Form().PlayConfig = PlaySettings{500, inBetween, Easing::kLinear, true};
  std::vector<Clock::time_point> arrivals = PlayArrivals(program, frames, 3 * 1800 + 2000);
  program.Window().findChild<QAction*>(QStringLiteral("Stop1"))->trigger();
  arrivals.resize(std::min(arrivals.size(), frames));
  return arrivals;
}

// The first pose is reached from the sliders' pose, so each pass has the same frames.
void TimedPlay() {
  PrintPoseGaps("Play in the window",
                TimedPlayArrivals(false, kTimedPlayMs.size() * kTimedPlayLoops));
  std::size_t frames = 0;
  for (const int time : kTimedPlayMs) {
    frames += static_cast<std::size_t>(TimeMove(time, kTimedPlayBaud, true).frames);
  }
  PrintLineRate("Play in the window", TimedPlayArrivals(true, frames * kTimedPlayLoops));
}

// The Motion window beside the main one, for a walk of 10, 10 000 and a million lines: its redraw
// after a change of the list (the lines laid out in time and the curves in columns again) and
// after a change of the selection (a mark only), beside a redraw of the main window, timed in
// the same rounds.
void MotionRedraw() {
  for (const int lines : {10, 10'000, 1'000'000}) {
    Program program;
    PoseLines list;
    list.reserve(static_cast<std::size_t>(lines), static_cast<std::size_t>(lines) * 44);
    for (int i = 0; i < lines; ++i) {
      const int knee = 1400 + (i * 37) % 500;
      list.push_back("1600, " + std::to_string(knee) + ", 1500, 1700, " +
                     std::to_string(3200 - knee) + ", 1600, " + std::to_string(200 + i % 5 * 100) +
                     ",");
    }
    TForm1& form = program.Form();
    form.Dispatch([&] { form.ListBox1.SetLines(std::move(list)); });
    program.Window().Refresh();
    program.Window().findChild<QAction*>(QStringLiteral("Motion1"))->trigger();
    auto* motion = program.Window().findChild<window::MotionWindow*>(QStringLiteral("MotionForm"));
    if (motion == nullptr || !QTest::qWaitForWindowExposed(motion)) {
      throw std::runtime_error("the Motion window was never shown");
    }
    std::vector<double> changed;
    std::vector<double> selected;
    std::vector<double> mainRedraws;
    for (int r = 0; r < 9; ++r) {
      form.Dispatch([&] { form.Run(r % 2 == 0 ? Command::Record : Command::Undo); });
      Clock::time_point start = Clock::now();
      motion->repaint();
      changed.push_back(MillisecondsSince(start));

      form.Dispatch([&] { form.ListBox1.SetItemIndex((r * 7919) % form.ListBox1.Count()); });
      start = Clock::now();
      motion->repaint();
      selected.push_back(MillisecondsSince(start));

      start = Clock::now();
      program.Window().repaint();
      mainRedraws.push_back(MillisecondsSince(start));
    }
    if (motion->LastPlot().curves[1].runs.empty()) {
      throw std::runtime_error("the Motion window drew no curve");
    }
    const double change = Median(changed);
    const double select = Median(selected);
    const double main = Median(mainRedraws);
    PrintRow("Motion window (" + std::to_string(motion->width()) + " × " +
                 std::to_string(motion->height()) + ") redraw, " + std::to_string(lines) +
                 " lines: after a list change / after a selection (median of 9)",
             Format("%.2f", change) + Format(" / %.2f ms", select),
             Format("%.2f ms redraw of the main window", main),
             Ratio(change, main) + " / " + Ratio(select, main),
             "selection ≤ 2 × the main window; a change < 200 ms (one send tick)",
             select <= 2 * main && change < 200);
  }
}

// The Robot window at 400 x 300: a slider moved and the window redrawn at once, so each round's
// scene is computed for a new pose and drawn, beside a redraw of the main window timed in the
// same rounds.
void RobotRedraw() {
  Program program;
  TForm1& form = program.Form();
  program.Window().findChild<QAction*>(QStringLiteral("Robot1"))->trigger();
  auto* robot = program.Window().findChild<window::RobotWindow*>(QStringLiteral("RobotForm"));
  if (robot == nullptr || !QTest::qWaitForWindowExposed(robot)) {
    throw std::runtime_error("the Robot window was never shown");
  }
  robot->resize(400, 300);
  std::vector<double> redraws;
  std::vector<double> mainRedraws;
  for (int r = 0; r < 21; ++r) {
    form.Dispatch([&] { form.Joint(1 + r % 6).TrackBar.SetPosition(1300 + (r * 97) % 600); });
    Clock::time_point start = Clock::now();
    robot->repaint();
    redraws.push_back(MillisecondsSince(start));
    start = Clock::now();
    program.Window().repaint();
    mainRedraws.push_back(MillisecondsSince(start));
  }
  Pose sliders{};
  for (int k = 1; k <= kJointCount; ++k) {
    sliders[static_cast<std::size_t>(k - 1)] = form.Joint(k).TrackBar.Position();
  }
  if (robot->LastScene().width != 400 || robot->LastPose() != sliders) {
    throw std::runtime_error("the Robot window drew another size or pose");
  }
  const double redraw = Median(redraws);
  const double main = Median(mainRedraws);
  PrintRow(
      "Robot window (400 × 300) redraw after a slider move: the scene computed and drawn "
      "(median of 21)",
      Format("%.2f ms", redraw), Format("%.2f ms redraw of the main window", main),
      Ratio(redraw, main), "< 1 ms", redraw < 1);
}

// A pose of a 10 000-line walk dragged in the Motion window: each move of the pointer, from the
// mouse event to the window drawn again (the dragged line's time shifts every pose after it, so
// the curves are laid out again), beside a redraw of the main window timed in the same rounds.
void MotionDrag() {
  constexpr int kLines = 10'000;
  Program program;
  DragWalk walk = MakeDragWalk(kLines);
  TForm1& form = program.Form();
  form.Dispatch([&] { form.ListBox1.SetLines(std::move(walk.lines)); });
  program.Window().Refresh();
  program.Window().findChild<QAction*>(QStringLiteral("Motion1"))->trigger();
  auto* motion = program.Window().findChild<window::MotionWindow*>(QStringLiteral("MotionForm"));
  if (motion == nullptr || !QTest::qWaitForWindowExposed(motion)) {
    throw std::runtime_error("the Motion window was never shown");
  }
  motion->repaint();
  const MotionPlot& plot = motion->LastPlot();
  // The first joint stands at 1600 in every line: the pose of the middle line, on it.
  const QPoint pose(plot.TimeX(walk.atMs[kLines / 2]), plot.PositionY(1600));
  QTest::mousePress(motion, Qt::LeftButton, {}, pose);
  std::vector<double> moves;
  std::vector<double> mainRedraws;
  for (int r = 0; r < 21; ++r) {
    const QPoint to = pose + QPoint(10 + r % 7 * 5, 0);
    Clock::time_point start = Clock::now();
    QMouseEvent move(QEvent::MouseMove, QPointF(to), motion->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(motion, &move);
    motion->repaint();
    moves.push_back(MillisecondsSince(start));
    start = Clock::now();
    program.Window().repaint();
    mainRedraws.push_back(MillisecondsSince(start));
  }
  // Of the poses on that pixel, the press took one and selected its line.
  const int taken = form.ListBox1.ItemIndex();
  const std::string before(form.ListBox1.Line(std::max(taken, 0)));
  QTest::mouseRelease(motion, Qt::LeftButton, {}, pose + QPoint(40, 0));
  if (taken < 0 || std::string(form.ListBox1.Line(taken)) == before) {
    throw std::runtime_error("the drag changed nothing");
  }
  const double move = Median(moves);
  const double main = Median(mainRedraws);
  PrintRow("Motion window (" + std::to_string(motion->width()) + " × " +
               std::to_string(motion->height()) +
               "), a pose of 10000 lines dragged: a move of the pointer until redrawn (median of "
               "21)",
           Format("%.2f ms", move), Format("%.2f ms redraw of the main window", main),
           Ratio(move, main), "< 16 ms (a frame)", move < 16);
}

// 200 poses whose every joint jumps anywhere between the limits from one line to the next, the
// Motion window at a size users have: Ctrl+G until the window is drawn and the program serves
// its events again, and one edit (Record) until it is drawn again, beside a redraw of the main
// window timed in the same rounds. A stored place larger than the screen is taken as the screen.
void JaggedMotion() {
  for (const QSize size : {QSize(1000, 700), QSize(1920, 1080)}) {
    std::mt19937 random(35);
    std::uniform_int_distribution<int> position(400, 2800);
    PoseLines list;
    for (int i = 0; i < 200; ++i) {
      std::string line;
      for (int k = 0; k < 6; ++k) {
        line += std::to_string(position(random)) + ", ";
      }
      list.push_back(line + std::to_string(100 + (i % 7) * 50) + ",");
    }
    std::vector<double> opened;
    std::vector<double> edited;
    std::vector<double> mainRedraws;
    for (int r = 0; r < 5; ++r) {
      Program program;
      TForm1& form = program.Form();
      form.Dispatch([&] { form.ListBox1.SetLines(list); });
      form.MotionPlace = WindowPlace{0, 0, size.width(), size.height()};
      program.Window().Refresh();
      Clock::time_point start = Clock::now();
      program.Window().findChild<QAction*>(QStringLiteral("Motion1"))->trigger();
      auto* motion =
          program.Window().findChild<window::MotionWindow*>(QStringLiteral("MotionForm"));
      if (motion == nullptr) {
        throw std::runtime_error("the Motion window was never made");
      }
      motion->repaint();
      QCoreApplication::processEvents();
      opened.push_back(MillisecondsSince(start));
      if (motion->size() != size) {
        throw std::runtime_error("the Motion window is not at the size asked for");
      }
      form.Dispatch([&] { form.Run(Command::Record); });
      start = Clock::now();
      motion->repaint();
      edited.push_back(MillisecondsSince(start));
      start = Clock::now();
      program.Window().repaint();
      mainRedraws.push_back(MillisecondsSince(start));
    }
    const double open = Median(opened);
    const double edit = Median(edited);
    const double main = Median(mainRedraws);
    const bool small = size.width() == 1000;
    PrintRow("Motion window (" + std::to_string(size.width()) + " × " +
                 std::to_string(size.height()) +
                 "), 200 jagged poses: Ctrl+G until drawn and answering / one edit redrawn "
                 "(median of 5)",
             Format("%.2f", open) + Format(" / %.2f ms", edit),
             Format("%.2f ms redraw of the main window", main),
             Ratio(open, main) + " / " + Ratio(edit, main),
             small ? "open < 600 ms; an edit < 16 ms (a frame)" : "an edit < 16 ms (a frame)",
             (!small || open < 600) && edit < 16);
  }
}

}  // namespace
}  // namespace tarvik::bench

// With arguments, only the figures named: idle, slider, model, list, play, timed, motion, robot,
// drag, jagged.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvik::window::ApplyLook();
  const QStringList only = QCoreApplication::arguments().mid(1);
  const auto wanted = [&](const char* name) {
    return only.isEmpty() || only.contains(QString::fromLatin1(name));
  };
  try {
    if (wanted("idle") || wanted("slider")) {
      tarvik::bench::IdleAndSlider(wanted("idle"), wanted("slider"));
    }
    if (wanted("model")) {
      tarvik::bench::BigModel();
    }
    if (wanted("list")) {
      tarvik::bench::ListCommands();
    }
    if (wanted("play")) {
      tarvik::bench::PlaySpacing();
    }
    if (wanted("timed")) {
      tarvik::bench::TimedPlay();
    }
    if (wanted("motion")) {
      tarvik::bench::MotionRedraw();
    }
    if (wanted("robot")) {
      tarvik::bench::RobotRedraw();
    }
    if (wanted("drag")) {
      tarvik::bench::MotionDrag();
    }
    if (wanted("jagged")) {
      tarvik::bench::JaggedMotion();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
