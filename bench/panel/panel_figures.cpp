// The panel's own figures, without a window: "<" to bytes on the line beside a plain write of
// 13 bytes to the same terminal, the send tick with a line that never drains beside one that
// does, the list commands on a long list beside one Record on an empty list, and the soft start's
// time beside what its slowest joint needs.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/figures.h"
#include "bench/common/robot_line.h"
#include "link/frame.h"
#include "panel/front_end.h"
#include "panel/main.h"
#include "store/list_file.h"

namespace tarvik::bench {
namespace {

class QuietFrontEnd final : public FrontEnd {
 public:
  explicit QuietFrontEnd(std::filesystem::path folder) : folder_(std::move(folder)) {}
  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return folder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return {}; }
  void CopyToClipboard(const std::string& /*ansiText*/) override {}
  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& /*startFolder*/,
      const std::filesystem::path& /*previous*/) override {
    return openAnswer;
  }
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& /*startFolder*/,
      const std::filesystem::path& /*previous*/) override {
    return std::nullopt;
  }
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "panel error: %s\n", text.c_str());
  }
  void ShowAbout(const std::string& /*title*/, const std::string& /*text*/) override {}
  void EndProcess(int /*exitCode*/) override {}
  std::optional<std::filesystem::path> openAnswer;

 private:
  std::filesystem::path folder_;
};

// A started panel connected to its own robot line.
struct Session {
  TempFolder folder;
  RobotLine line{folder.Path()};
  QuietFrontEnd frontEnd{folder.Path()};
  TForm1 form{frontEnd};

  Session() {
    form.Dispatch([&] { form.FormCreate(); });
    form.Dispatch([&] {
      form.Link.port.SetText("COM3");
      form.Run(Command::Connect);
    });
    if (!form.PortUnit.PortConnected) {
      throw std::runtime_error("the panel did not connect to its line");
    }
  }

  // A pose that differs from the last one, so every send writes.
  void MoveJoint(int step) {
    form.Dispatch([&] { form.Joint(1).TrackBar.SetPosition(step % 2 == 0 ? 1000 : 1001); });
  }
};

double RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

void StepLatency() {
  Session session;
  session.form.Dispatch([&] { session.form.Modes.step.Click(); });
  const RobotLine& line = session.line;
  const TPositionFrame reference = BuildFrame(Pose{900, 900, 900, 900, 900, 900}, 400);
  constexpr int kPresses = 1000;
  std::vector<double> press, write;
  int lost = 0;
  for (int i = 0; i < kPresses + 20; ++i) {
    std::string bytes;
    const Clock::time_point written = Clock::now();
    if (::write(line.Terminal(), reference.data(), reference.size()) != kFrameSize ||
        !line.Receive(bytes, kFrameSize)) {
      throw std::runtime_error("the reference write did not arrive");
    }
    const double writeMs = MillisecondsSince(written);

    session.MoveJoint(i);
    bytes.clear();
    const Clock::time_point pressed = Clock::now();
    session.form.Dispatch([&] { session.form.Modes.send.Click(); });
    const bool arrived = line.Receive(bytes, kFrameSize);
    const double pressMs = MillisecondsSince(pressed);
    if (i < 20) {
      continue;  // warming up
    }
    if (!arrived) {
      ++lost;
      continue;
    }
    press.push_back(pressMs);
    write.push_back(writeMs);
  }
  std::vector<double> p = press, w = write;
  const double p50 = Percentile(p, 50), p99 = Percentile(p, 99);
  const double w50 = Percentile(w, 50), w99 = Percentile(w, 99);
  PrintRow("\"<\" pressed → 13 bytes readable on the pty, p50 / p99 of " + std::to_string(kPresses),
           Format("%.3f", p50) + Format(" / %.3f ms", p99),
           Format("%.3f", w50) + Format(" / %.3f ms one write(13 bytes)", w99),
           Ratio(p50, w50) + " / " + Ratio(p99, w99), "p99 < 2 ms, none lost",
           p99 < 2.0 && lost == 0);
}

// Ticks with a new pose each time; `drain` says whether the robot reads.
struct TickRun {
  double settledMeanUs = 0;  // the 1000 ticks after the backlog first reached its bound
  double lastMeanUs = 0;     // the last 1000
  double maxUs = 0;
  int boundAt = -1;         // the tick at which the backlog first reached its bound
  double rssGrowthKiB = 0;  // from then to the end
  std::size_t backlogBytes = 0;
};

TickRun Ticks(bool drain, int ticks) {
  Session session;
  session.form.Dispatch([&] { session.form.Modes.automatic.Click(); });
  constexpr int kBlock = 1000;
  const std::size_t bound = (PortUnit::kBacklogFrames - 1) * kFrameSize;
  TickRun run;
  std::vector<double> us(static_cast<std::size_t>(ticks));
  double rssAtBound = RssKiB();
  for (int i = 0; i < ticks; ++i) {
    session.MoveJoint(i);
    timespec before{}, after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    session.form.Dispatch([&] { session.form.Timer1.Tick(); });
    clock_gettime(CLOCK_MONOTONIC, &after);
    us[static_cast<std::size_t>(i)] = static_cast<double>(after.tv_sec - before.tv_sec) * 1e6 +
                                      static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e3;
    if (drain) {
      [[maybe_unused]] const std::size_t drained = session.line.Drain();
    }
    if (run.boundAt < 0 && session.form.PortUnit.BacklogBytes() >= bound) {
      run.boundAt = i;
      rssAtBound = RssKiB();
    }
  }
  const auto mean = [&](int from) {
    double sum = 0;
    for (int i = from; i < from + kBlock; ++i) {
      sum += us[static_cast<std::size_t>(i)];
    }
    return sum / kBlock;
  };
  // A line that drains never fills the backlog; its cost is compared from the same tick on.
  const int settled = std::clamp(run.boundAt + 1, 0, ticks - 2 * kBlock);
  run.settledMeanUs = mean(settled);
  run.lastMeanUs = mean(ticks - kBlock);
  for (int i = settled; i < ticks; ++i) {
    run.maxUs = std::max(run.maxUs, us[static_cast<std::size_t>(i)]);
  }
  run.rssGrowthKiB = RssKiB() - rssAtBound;
  run.backlogBytes = session.form.PortUnit.BacklogBytes();
  return run;
}

void TickFigures() {
  constexpr int kTicks = 10'000;
  const TickRun stalled = Ticks(false, kTicks);
  const TickRun draining = Ticks(true, kTicks);
  if (stalled.boundAt < 0) {
    throw std::runtime_error("the line never stalled");
  }
  const std::string bound = std::to_string(stalled.boundAt + 1);
  const bool flatCost = stalled.lastMeanUs <= 1.25 * stalled.settledMeanUs + 1.0;
  PrintRow("tick cost, port that never drains (backlog full from tick " + bound +
               "): mean of the last 1000 ticks (of the 1000 after the bound; max)",
           Format("%.2f µs", stalled.lastMeanUs) + Format(" (%.2f;", stalled.settledMeanUs) +
               Format(" max %.0f µs)", stalled.maxUs),
           Format("%.2f µs draining port", draining.lastMeanUs),
           Ratio(stalled.lastMeanUs, draining.lastMeanUs), "flat after the backlog bound",
           flatCost);
  const std::size_t limit = PortUnit::kBacklogFrames * kFrameSize;
  PrintRow("memory, port that never drains: RSS growth from tick " + bound +
               " to 10 000, backlog at end",
           Format("%+.0f KiB", stalled.rssGrowthKiB) + ", " + std::to_string(stalled.backlogBytes) +
               " B",
           Format("%+.0f KiB draining port", draining.rssGrowthKiB) + ", " +
               std::to_string(draining.backlogBytes) + " B",
           "—", "no growth; backlog ≤ " + std::to_string(limit) + " B",
           stalled.rssGrowthKiB <= 64 && stalled.backlogBytes <= limit);
}

// Median over `repeats` of `command` on a panel holding `lines` lines with the middle one
// selected; the list is put back to that state before each run, untimed.
double CommandMs(int lines, const std::function<void(TForm1&)>& command, int repeats = 21) {
  TempFolder folder;
  {
    std::ofstream list(folder.Path() / "TMP", std::ios::binary);
    for (int i = 0; i < lines; ++i) {
      list << "664, 1428, 1414, 1407, 2070, " << (400 + i % 2400) << ",\r\n";
    }
  }
  QuietFrontEnd frontEnd(folder.Path());
  TForm1 form(frontEnd);
  form.Dispatch([&] { form.FormCreate(); });
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    // Lines are put back one at a time, so the list keeps the spare room it grew.
    while (form.ListBox1.Count() > lines) {
      form.ListBox1.Delete(form.ListBox1.Count() - 1);
    }
    while (form.ListBox1.Count() < lines) {
      form.ListBox1.Add("664, 1428, 1414, 1407, 2070, 2178,");
    }
    form.ListBox1.SetItemIndex(lines / 2);
    const Clock::time_point start = Clock::now();
    form.Dispatch([&] { command(form); });
    times.push_back(MillisecondsSince(start));
  }
  return Median(times);
}

// What a command that copied the list would pay at the least: one copy of every line.
double CopyListMs(int lines) {
  std::vector<std::string> list(static_cast<std::size_t>(lines),
                                "664, 1428, 1414, 1407, 2070, 2178,");
  std::vector<double> times;
  for (int r = 0; r < 11; ++r) {
    const Clock::time_point start = Clock::now();
    // The copy is what is timed.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    std::vector<std::string> copy = list;
    times.push_back(MillisecondsSince(start));
    if (copy.size() != list.size()) {
      std::abort();
    }
  }
  return Median(times);
}

void ListCommands() {
  constexpr int kLines = 100'000;
  const double empty = CommandMs(0, [](TForm1& form) { form.Run(Command::Record); });
  const double copy = CopyListMs(kLines);
  const struct {
    const char* name;
    Command command;
  } commands[] = {{"Record", Command::Record},
                  {"Delete", Command::Delete},
                  {"TOP", Command::Top},
                  {"ReWrite", Command::ReWrite}};
  for (const auto& command : commands) {
    const Command run = command.command;
    const double ms = CommandMs(kLines, [run](TForm1& form) { form.Run(run); });
    PrintRow(std::string(command.name) + " on a 100 000-line list, panel only (median of 21)",
             Format("%.3f ms", ms), Format("%.4f ms one Record on an empty list", empty),
             Ratio(ms, empty), Format("≤ one copy of the list (%.2f ms)", copy), ms <= copy);
  }
}

// What the undo history holds on a million-line list: one line for each line command, the list
// itself (moved, so the process does not grow) for a Clear, and within its budget however many
// whole lists pass through it.
void HistoryFigures() {
  constexpr int kLines = 1'000'000;
  TempFolder folder;
  {
    std::ofstream list(folder.Path() / "TMP", std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      list << "664, 1428, 1414, 1407, 2070, " << (400 + i % 2400) << ",\r\n";
    }
  }
  QuietFrontEnd frontEnd(folder.Path());
  TForm1 form(frontEnd);
  form.Dispatch([&] { form.FormCreate(); });
  form.ListBox1.SetItemIndex(kLines / 2);
  const auto listBytes = static_cast<double>(form.ListBox1.Lines().HeldBytes());
  for (const Command command : {Command::Record, Command::ReWrite, Command::Delete, Command::Top}) {
    form.Dispatch([&] { form.Run(command); });
  }
  const auto lineSteps = static_cast<double>(form.ListHistory.HeldBytes());
  PrintRow("undo history after Record, ReWrite, Delete, TOP on a 1M-line list",
           Format("%.0f B", lineSteps), Format("%.1f MB the list itself", listBytes / 1e6),
           Ratio(lineSteps, listBytes), "one line a step: < 1 KiB", lineSteps < 1024);

  const auto grownBytes = static_cast<double>(form.ListBox1.Lines().HeldBytes());
  const double rssBefore = RssKiB();
  form.Dispatch([&] { form.Run(Command::Clear); });
  const double rssGrowth = RssKiB() - rssBefore;
  const auto cleared = static_cast<double>(form.ListHistory.HeldBytes());
  PrintRow("undo history after Clear of that list (RSS " + Format("%+.0f KiB)", rssGrowth),
           Format("%.1f MB", cleared / 1e6),
           Format("%.1f MB the list as it stood", grownBytes / 1e6), Ratio(cleared, grownBytes),
           "moved, not copied: ≤ 1.0× + 1 KiB, RSS + < 1 MiB",
           cleared <= grownBytes + 1024 && rssGrowth < 1024);

  SaveListFile(folder.Path() / "model", PoseLines(kLines, "664, 1428, 1414, 1407, 2070, 2178,"));
  double most = 0;
  double loadedBytes = 0;
  frontEnd.openAnswer = folder.Path() / "model";
  const double rssBeforeRounds = RssKiB();
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    form.Dispatch([&] { form.Run(Command::LoadModel); });
    loadedBytes = std::max(loadedBytes, static_cast<double>(form.ListBox1.Lines().HeldBytes()));
    most = std::max(most, static_cast<double>(form.ListHistory.HeldBytes()));
    form.Dispatch([&] { form.Run(Command::Clear); });
    most = std::max(most, static_cast<double>(form.ListHistory.HeldBytes()));
  }
  const auto budget = static_cast<double>(UndoHistory::kByteBudget);
  PrintRow("undo history, most held over 30 Loads and Clears of 1M-line models",
           Format("%.1f MB", most / 1e6), Format("%.1f MB budget", budget / 1e6),
           Ratio(most, budget), "≤ budget + one list", most <= budget + loadedBytes);
  // What the process holds, not what the history counts: the count must be what is held.
  const double rssGrowthMiB = (RssKiB() - rssBeforeRounds) / 1024;
  const double allowedMiB = (budget + 2 * loadedBytes) / (1024 * 1024);
  PrintRow("resident memory growth after 30 rounds of (Load a 1M-line model, Clear)",
           Format("%+.1f MiB", rssGrowthMiB), Format("%.1f MiB budget + two lists", allowedMiB),
           Ratio(rssGrowthMiB, allowedMiB), "≤ budget + two lists (the list and the step)",
           rssGrowthMiB <= allowedMiB);
}

// A panel whose robot was last sent `lastSent` in an earlier run, with soft start on and the right
// knee's top speed 500 positions a second; the sliders at `sliders`, not yet connected.
struct SoftStartSession {
  TempFolder folder;
  RobotLine line{folder.Path()};
  QuietFrontEnd frontEnd{folder.Path()};
  std::optional<TForm1> form;

  SoftStartSession(const Pose& lastSent, const Pose& sliders) {
    std::string kept;
    for (const int position : lastSent) {
      kept += (kept.empty() ? "" : ", ") + std::to_string(position);
    }
    std::ofstream(folder.Path() / "config.txt")
        << "robot.soft_start=1\nrobot.joint2.speed=500\nrobot.last_sent=" << kept << "\n";
    form.emplace(frontEnd);
    form->Dispatch([&] { form->FormCreate(); });
    form->Dispatch([&] {
      for (int k = 1; k <= kJointCount; ++k) {
        form->Joint(k).TrackBar.SetPosition(sliders.at(static_cast<std::size_t>(k - 1)));
      }
      form->Link.port.SetText("COM3");
    });
  }
  void Connect() {
    form->Dispatch([&] { form->Run(Command::Connect); });
    if (!form->PortUnit.PortConnected) {
      throw std::runtime_error("the panel did not connect to its line");
    }
  }
  // As a window's timers do: each frame at its deadline, the send tick between them; until the
  // soft start ends or `until`.
  void Run(Clock::time_point until) {
    while (form->SoftStarting() && Clock::now() < until) {
      std::this_thread::sleep_until(std::min(until, form->PlayDeadline().value_or(until)));
      form->Dispatch([&] { form->PlayTick(Clock::now()); });
      form->SendTick();
    }
  }
};

void SoftStartFigures() {
  constexpr Pose kLastSent = {1600, 1000, 1600, 1600, 1600, 1600};
  constexpr Pose kSliders = {1600, 1500, 1700, 1600, 1600, 1600};
  // The knee's 500 positions at 500 a second; the ankle's 100 at the 1000 of a joint without one.
  constexpr double kNeedMs = 1000;
  constexpr int kRuns = 5;
  std::vector<double> took;
  for (int run = 0; run < kRuns; ++run) {
    SoftStartSession session(kLastSent, kSliders);
    const Clock::time_point connected = Clock::now();
    session.Connect();
    session.Run(connected + std::chrono::seconds(5));
    const double ms = MillisecondsSince(connected);
    std::string bytes;
    session.line.Receive(bytes, kFrameSize, 100);
    while (session.line.Receive(bytes, bytes.size() + 1, 50)) {
    }
    const std::string last = bytes.size() >= static_cast<std::size_t>(kFrameSize)
                                 ? bytes.substr(bytes.size() - kFrameSize)
                                 : std::string();
    if (last != FrameText(BuildFrame(kSliders, 400)) ||
        bytes.substr(0, kFrameSize) != FrameText(BuildFrame(kLastSent, 400))) {
      throw std::runtime_error("the soft start did not go from the pose last sent to the sliders");
    }
    took.push_back(ms);
  }
  const double median = Median(took);
  PrintRow("soft start after Connect: first frame to the sliders' pose, median of " +
               std::to_string(kRuns),
           Format("%.1f ms", median), Format("%.0f ms the slowest joint needs", kNeedMs),
           Ratio(median, kNeedMs), "1.00..1.05×", median >= kNeedMs && median <= 1.05 * kNeedMs);

  // Stop halfway: the frames before it went, none after, though both timers keep running.
  SoftStartSession session(kLastSent, kSliders);
  const Clock::time_point connected = Clock::now();
  session.Connect();
  session.Run(connected + std::chrono::milliseconds(500));
  session.form->Dispatch([&] { session.form->Run(Command::Stop); });
  std::string before;
  while (session.line.Receive(before, before.size() + 1, 50)) {
  }
  const Clock::time_point stopped = Clock::now();
  while (Clock::now() < stopped + std::chrono::seconds(1)) {
    session.form->Dispatch([&] { session.form->PlayTick(Clock::now()); });
    session.form->SendTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::size_t after = session.line.Drain();
  const std::size_t framesBefore = before.size() / kFrameSize;
  PrintRow("Stop halfway through a soft start: bytes on the line in the second after it",
           Format("%.0f bytes", static_cast<double>(after)),
           Format("%.0f frames before it", static_cast<double>(framesBefore)), "—", "0",
           after == 0);
}

}  // namespace
}  // namespace tarvik::bench

int main() {
  try {
    tarvik::bench::StepLatency();
    tarvik::bench::TickFigures();
    tarvik::bench::ListCommands();
    tarvik::bench::HistoryFigures();
    tarvik::bench::SoftStartFigures();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "panel_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
