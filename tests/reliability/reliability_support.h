#pragma once
// What the reliability tests break the program with: a robot's end of the line that can stall,
// trickle or vanish, a small file system that can fill up or turn read-only, a guard that turns a
// command that never returns into a failure, and a session of the program in one folder.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/main.h"
#include "tests/panel/panel_session.h"
#include "tests/support/robot_end.h"

namespace tarvik::reliability {

using test::ReadBytes;
using test::RobotEnd;
using test::WriteBytes;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Ends the test process with a message when the guarded code has not returned in time; nothing
// the program does may wait that long, so only a command that blocks can set it off.
class HangGuard {
 public:
  static constexpr unsigned kSeconds = 30;
  explicit HangGuard(const char* what);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
  HangGuard(HangGuard&&) = delete;
  HangGuard& operator=(HangGuard&&) = delete;
};

// Splits what the robot received into frames and checks each: twelve letters of the frame's
// alphabet and the terminator, never the same frame twice in a row. Keeps its place across calls.
class FrameStream {
 public:
  // The whole frames completed by `bytes`.
  std::vector<std::string> Feed(std::string_view bytes);
  [[nodiscard]] std::size_t PendingBytes() const { return pending_.size(); }
  [[nodiscard]] const std::string& Last() const { return last_; }
  [[nodiscard]] std::size_t Count() const { return count_; }

 private:
  std::string pending_;
  std::string last_;
  std::size_t count_ = 0;
};

// The frames the program handed to its port, seen as changes of LastSentFrame after each event
// (the send rule makes every send a change). What reaches the robot must be these, in order, with
// at most some dropped while the line did not take them.
class SentFrames {
 public:
  void Note(const PortUnit& port);
  // Checks `received` against the frames sent and not yet matched.
  void Match(const std::vector<std::string>& received);
  [[nodiscard]] std::size_t Count() const { return count_; }

 private:
  std::array<char, 12> seen_{};
  std::deque<std::string> unmatched_;
  std::size_t count_ = 0;
};

// The frame text LastSentFrame stands for.
std::string LastSentText(const PortUnit& port);

// A small tmpfs mounted over a folder for the life of the object.
class TmpfsMount {
 public:
  TmpfsMount(const fs::path& at, std::size_t bytes);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  TmpfsMount(TmpfsMount&&) = delete;
  TmpfsMount& operator=(TmpfsMount&&) = delete;

  // Empty when mounted; otherwise why not.
  [[nodiscard]] const std::string& Failure() const { return failure_; }
  void SetReadOnly(bool readOnly);
  // Writes filler files until the file system refuses more; FreeSome removes that many of them.
  void Fill();
  void FreeSome(int files);
  void FreeAll();

 private:
  fs::path at_;
  std::size_t bytes_;
  std::string failure_;
  std::vector<fs::path> filler_;
};

// Takes away the override that lets root read and write any file, so that permissions hold in this
// process for the life of the object.
class PermissionsEnforced {
 public:
  PermissionsEnforced();
  ~PermissionsEnforced();
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;
  PermissionsEnforced(PermissionsEnforced&&) = delete;
  PermissionsEnforced& operator=(PermissionsEnforced&&) = delete;

  // Whether a file without permissions is now refused to this process.
  [[nodiscard]] bool Holds(const fs::path& scratchFolder) const;

 private:
  bool changed_ = false;
  std::array<unsigned, 2> previous_{};
};

// One program folder and a run of the program in it.
class Session : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments = {});
  void Restart(std::vector<std::string> arguments = {});
  // One user event through the dispatcher, guarded against blocking; anything but the program's
  // own error leaving it is a crash and fails the test.
  bool Do(const std::function<void()>& event);
  bool Exit() {
    return Do([this] { form().Press(Command::Exit); });
  }
  void Connect();
  // Hands the backlog to the line as the event loop would once the port is writable.
  bool Flush();

  [[nodiscard]] fs::path Folder() const { return folder_.Path(); }
  [[nodiscard]] fs::path ConfigPath() const { return Folder() / "config.dt"; }
  [[nodiscard]] fs::path TmpPath() const { return Folder() / "TMP"; }
  TForm1& form() { return *form_; }
  test::RecordingFrontEnd& frontEnd() { return *frontEnd_; }
  Lines TakeErrors();
  [[nodiscard]] bool Running() const;

  test::TempFolder folder_;
  std::unique_ptr<test::RecordingFrontEnd> frontEnd_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace tarvik::reliability
