#pragma once
// A live line: the real tarvik-sim publishing "COM3" in a fresh program folder, and the real
// window over it. What the robot prints is collected while the window's event loop keeps running,
// so the program is never held up by the test reading the robot.

#include <QString>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/sim/sim_process.h"
#include "tests/support/window/harness.h"

namespace tarvik::e2e {

using test::Harness;

// Long enough for the sanitizer build on a busy two-core machine; only a failing test waits it out.
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(30);

class LiveRobot {
 public:
  // Starts the simulator on `programFolder`/COM3 and waits until the link is there.
  explicit LiveRobot(const std::filesystem::path& programFolder);

  [[nodiscard]] bool Listening() const { return listening_; }

  // The positions of every frame received so far, oldest first.
  const std::vector<Pose>& Frames();
  // Runs the event loop until `count` frames in all have arrived; false if they do not.
  bool WaitForFrames(std::size_t count);
  // Runs the event loop until the newest frame is `pose`; false if it does not come.
  bool WaitForNewest(const Pose& pose);

  // Stops or resumes reading the line (SIGUSR1) and waits until the simulator says it has.
  bool PauseReading();
  bool ResumeReading();

  struct Ending {
    int status = -1;
    std::string summary;  // "summary: frames N, bad bytes M"
  };
  // Ends the simulator as a user would (SIGTERM); every frame it printed stays in Frames().
  Ending Stop();

 private:
  // Takes what the simulator has printed so far without holding up the event loop.
  void Collect();
  void Take(const std::string& line);
  bool WaitForNote(const std::string& note);

  sim::SimProcess sim_;
  bool listening_ = false;
  bool stopped_ = false;
  std::vector<Pose> frames_;
  std::vector<std::string> notes_;
};

// The robot, started in the program folder before the program starts, and the window over it.
class LiveSession {
 public:
  LiveSession();

  [[nodiscard]] LiveRobot& Robot() { return *robot_; }
  [[nodiscard]] Harness& Window() { return harness_; }

 private:
  // Declared first: the robot outlives the window, as a real one would.
  std::unique_ptr<LiveRobot> robot_;
  Harness harness_;
};

// What the user does, with real events.
void Press(Harness& harness, const QString& slider, int key);
void Click(Harness& harness, const QString& name);
// A click on the widget that shows the command's button, or the control.
void Press(Harness& harness, Command command);
void Press(Harness& harness, const Control& control);
void Shortcut(Harness& harness, const QString& keys);
void ClickLine(Harness& harness, int row);
// The six sliders as the window shows them.
Pose ShownPose(Harness& harness);
// The pose line Record makes from the value fields as the window shows them.
std::string ShownLine(Harness& harness);

// Far more steps than the terminal's buffer and the port's backlog hold together; a loop that
// reaches it waits for something that never happened.
inline constexpr int kMostSteps = 20000;

// Walks through poses that never repeat within a run, each by real keys on the sliders, and sends
// each with "<": joint 1 steps right across its range, and at its end goes home while joint 2
// steps on, as the digits of a counter do. Joint 6 mirrors joint 1 from the far end of the frame,
// so that no frame spliced from the start of one pose and the end of another is a pose sent.
class PoseWalker {
 public:
  explicit PoseWalker(Harness& harness) : harness_(harness) {}
  void SendNext();
  [[nodiscard]] const std::vector<Pose>& Sent() const { return sent_; }

 private:
  Harness& harness_;
  std::vector<Pose> sent_;
};

}  // namespace tarvik::e2e
