/*
 * Drives a test from both ends of the line: it collects what the simulator prints and plays the
 * user with key presses and clicks on the window. Collected lines are sorted into received poses
 * and other notes, and the waits poll that collection while Qt's event loop runs. Stop reads out
 * the remaining output, after which the stored frames can still be asked for.
 */
#include "tests/e2e/live_line.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QTest>

#include <csignal>
#include <sstream>
#include <string_view>

namespace tarvik::e2e {

namespace {

constexpr std::string_view kFramePrefix = "frame ";
// The reader counts whole milliseconds left, so one millisecond would never look at all.
constexpr std::chrono::milliseconds kLook(2);

// "frame XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600"; nothing when the line is not whole.
std::optional<Pose> ParseFrameLine(const std::string& line) {
  if (!line.starts_with(kFramePrefix)) {
    return std::nullopt;
  }
  std::istringstream in(line.substr(kFramePrefix.size()));
  std::string letters;
  std::string arrow;
  Pose pose{};
  in >> letters >> arrow;
  for (int& position : pose) {
    in >> position;
  }
  // A missing or non-numeric position puts the stream in a failed state that later reads leave as
  // it is, so one check after the loop covers all the fields.
  if (!in || letters.size() != static_cast<std::size_t>(kFrameSize) || arrow != "->") {
    return std::nullopt;
  }
  return pose;
}

}  // namespace

LiveRobot::LiveRobot(const std::filesystem::path& programFolder)
    : sim_({"--headless", "--folder", programFolder.string()}) {
  // Without that line the flag stays false, so a test checks Listening() before it uses the robot.
  listening_ = sim_.ReadLineStartingWith("listening on ").has_value();
}

void LiveRobot::Take(const std::string& line) {
  if (const std::optional<Pose> pose = ParseFrameLine(line)) {
    frames_.push_back(*pose);
  } else {
    notes_.push_back(line);
  }
}

void LiveRobot::Collect() {
  // After Stop the output is already read to its end, so Frames() just returns what was stored.
  if (stopped_) {
    return;
  }
  // A short look only, so that the window's events are served between two looks.
  while (const std::optional<std::string> line = sim_.ReadLine(kLook)) {
    Take(*line);
  }
}

const std::vector<Pose>& LiveRobot::Frames() {
  Collect();
  return frames_;
}

bool LiveRobot::WaitForFrames(std::size_t count) {
  return QTest::qWaitFor(
      [&] {
        Collect();
        return frames_.size() >= count;
      },
      static_cast<int>(kPatience.count()));
}

bool LiveRobot::WaitForNewest(const Pose& pose) {
  return QTest::qWaitFor(
      [&] {
        Collect();
        // Collect has taken in every line at hand, so a pose that a later frame has already
        // followed does not match.
        return !frames_.empty() && frames_.back() == pose;
      },
      static_cast<int>(kPatience.count()));
}

bool LiveRobot::WaitForNote(const std::string& note) {
  // Only notes from this index on count, so an earlier pause cannot answer for a new one. The
  // signal goes out before this, but nothing is collected in between, so its answer cannot be
  // counted as old.
  const std::size_t seen = notes_.size();
  return QTest::qWaitFor(
      [&] {
        Collect();
        for (std::size_t i = seen; i < notes_.size(); ++i) {
          if (notes_[i] == note) {
            return true;
          }
        }
        return false;
      },
      static_cast<int>(kPatience.count()));
}

bool LiveRobot::PauseReading() {
  // Pausing and resuming send the same signal; only the awaited note tells them apart, so the
  // calls have to alternate.
  sim_.Signal(SIGUSR1);
  return WaitForNote("reading paused");
}

bool LiveRobot::ResumeReading() {
  sim_.Signal(SIGUSR1);
  return WaitForNote("reading resumed");
}

LiveRobot::Ending LiveRobot::Stop() {
  Collect();
  sim_.Signal(SIGTERM);
  Ending ending;
  ending.status = sim_.Wait();
  stopped_ = true;
  // The output has ended: what is left is read without waiting.
  while (const std::optional<std::string> line = sim_.ReadLine(kLook)) {
    // The summary goes to the caller and not into the notes; frames still in the output join the
    // others.
    if (line->starts_with("summary: ")) {
      ending.summary = *line;
    } else {
      Take(*line);
    }
  }
  return ending;
}

// The callback fills robot_ while harness_ is being constructed, which needs robot_ to be
// declared, and so constructed, before it.
LiveSession::LiveSession()
    : harness_({}, [this](const std::filesystem::path& folder) {
        robot_ = std::make_unique<LiveRobot>(folder);
      }) {}

void Press(Harness& harness, const QString& slider, int key) {
  auto* widget = harness.Find<QSlider>(slider);
  widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void Click(Harness& harness, const QString& name) {
  QTest::mouseClick(harness.Find(name), Qt::LeftButton);
}

void Press(Harness& harness, Command command) {
  Press(harness, harness.Form().CommandButton(command));
}

void Press(Harness& harness, const Control& control) {
  Click(harness, QString::fromLatin1(control.Name()));
}

void Shortcut(Harness& harness, const QString& keys) {
  // Shortcuts belong to the active window.
  QApplication::setActiveWindow(&harness.Window());
  QWidget* target = QApplication::focusWidget();
  QTest::keySequence(target != nullptr ? target : &harness.Window(), QKeySequence(keys));
}

void ClickLine(Harness& harness, int row) {
  auto* list = harness.Find<QListView>("ListBox1");
  // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // list itself.
  const QRect line = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
}

Pose ShownPose(Harness& harness) {
  Pose pose{};
  for (int k = 1; k <= kJointCount; ++k) {
    pose.at(static_cast<std::size_t>(k - 1)) =
        harness.Find<QSlider>(QStringLiteral("TrackBar%1").arg(k))->value();
  }
  return pose;
}

std::string ShownLine(Harness& harness) {
  std::string line;
  for (int k = 1; k <= kJointCount; ++k) {
    line += harness.Find<QLineEdit>(QStringLiteral("Edit%1").arg(k))->text().toStdString();
    // The last value keeps a comma without a space, as in "1600, 1600, 1600, 1600, 1600, 1600,".
    line += k < kJointCount ? ", " : ",";
  }
  return line;
}

void PoseWalker::SendNext() {
  auto* first = harness_.Find<QSlider>("TrackBar1");
  // With joint 1 at 2800 and joint 6 at 400, the next pose has them at 400 and 2800, with joint 2
  // one step higher.
  if (first->value() == first->maximum()) {
    Press(harness_, "TrackBar1", Qt::Key_Home);
    Press(harness_, "TrackBar6", Qt::Key_End);
    Press(harness_, "TrackBar2", Qt::Key_Right);
  } else {
    Press(harness_, "TrackBar1", Qt::Key_Right);
    Press(harness_, "TrackBar6", Qt::Key_Left);
  }
  Press(harness_, harness_.Form().Modes.send);
  // Noted when handed over, so a pose stays listed even if its frame is later dropped from the
  // port's backlog.
  sent_.push_back(ShownPose(harness_));
}

}  // namespace tarvik::e2e
