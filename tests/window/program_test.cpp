// The built tarvik as a process: what it answers without a display, and its end at a stop signal
// when storing fails, which a signal may not refuse.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/version.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX names it nowhere

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using namespace std::chrono_literals;

// This process's environment without the variables that name a display, plus `extra`.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
        name != "XDG_DATA_HOME" && name != "HOME") {
      variables.push_back(variable);
    }
  }
  variables.insert(variables.end(), extra.begin(), extra.end());
  return variables;
}

// A program run with its outputs in files of `folder`.
class Program {
 public:
  Program(const fs::path& program, const std::vector<std::string>& args,
          const std::vector<std::string>& environment, const fs::path& folder)
      : out_(folder / "stdout"), err_(folder / "stderr") {
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    argvPointers.reserve(argv.size() + 1);
    for (std::string& arg : argv) {
      argvPointers.push_back(arg.data());
    }
    argvPointers.push_back(nullptr);
    std::vector<std::string> env = environment;
    std::vector<char*> envPointers;
    envPointers.reserve(env.size() + 1);
    for (std::string& variable : env) {
      envPointers.push_back(variable.data());
    }
    envPointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(),
                    envPointers.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  Program(Program&&) = delete;
  Program& operator=(Program&&) = delete;

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  void Signal(int number) const { kill(pid_, number); }
  // The exit status, or 128 + the signal that ended it; nothing when it outlives `patience`,
  // which only guards against a hang.
  std::optional<int> Wait(std::chrono::milliseconds patience = 30s) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!status_ && std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return status_;
  }
  [[nodiscard]] std::string Out() const { return ReadBytes(out_); }
  [[nodiscard]] std::string Err() const { return ReadBytes(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct AnswerCase {
  const char* name;
  std::vector<std::string> args;
  std::string startsWith;
};

class AnswersWithoutDisplay : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswersWithoutDisplay, PrintsToStandardOutputAndExitsZero) {
  const TempFolder folder;
  fs::copy_file(TARVIK_PATH, folder / "tarvik");
  Program program(folder / "tarvik", GetParam().args, Environment({}), folder.Path());
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.Wait(), 0) << program.Err();
  EXPECT_TRUE(program.Out().starts_with(GetParam().startsWith)) << program.Out();
  EXPECT_EQ(program.Err(), "");
  // It never got as far as its folder.
  EXPECT_FALSE(fs::exists(folder / "config.dt"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AnswersWithoutDisplay,
    testing::Values(AnswerCase{"Help", {"--help"}, "Usage: tarvik [-k]\n"},
                    AnswerCase{"Version", {"--version"}, "tarvik " + std::string(kVersion) + "\n"},
                    AnswerCase{"HelpAfterCalibrationSwitch", {"-k", "--help"}, "Usage: tarvik"}),
    [](const testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

// Tells when a file of `folder` that was open for reading is closed: the moment a program has
// read it through, which its other files cannot show.
class ReadsIn {
 public:
  explicit ReadsIn(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) {
      inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE);
    }
  }
  ~ReadsIn() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  ReadsIn(const ReadsIn&) = delete;
  ReadsIn& operator=(const ReadsIn&) = delete;
  ReadsIn(ReadsIn&&) = delete;
  ReadsIn& operator=(ReadsIn&&) = delete;

  // False when `name` was not read within `patience`.
  [[nodiscard]] bool WaitFor(std::string_view name, std::chrono::milliseconds patience) const {
    const auto until = std::chrono::steady_clock::now() + patience;
    alignas(inotify_event) std::array<char, 4096> events{};
    while (fd_ >= 0 && std::chrono::steady_clock::now() < until) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) {
        continue;
      }
      const ssize_t length = read(fd_, events.data(), events.size());
      for (ssize_t at = 0; at < length;) {
        inotify_event event{};
        std::memcpy(&event, events.data() + at, sizeof event);
        const char* eventName = events.data() + at + sizeof event;
        if (event.len > 0 && name == eventName) {
          return true;
        }
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
    return false;
  }

 private:
  int fd_;
};

// What refuses to be stored: a file of the program folder made a folder while the program runs.
enum class Refused { kNothing, kSettings, kWorkingList };

struct SignalCase {
  const char* name;
  int signal;
  Refused refused;
  int exitCode;
  bool userFolderRefuses = false;  // the rescue then goes to the temporary folder
};

class EndAtSignal : public testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    // A copy of its own, so that the program's folder is this test's folder.
    fs::create_directories(bin_);
    fs::copy_file(TARVIK_PATH, bin_ / "tarvik");
    WriteBytes(bin_ / "TMP", kPoses);
  }

  static constexpr const char* kPoses =
      "1600, 1700, 1800, 1600, 1600, 1600,\r\n400, 2800, 1600, 1600, 1600, 1600,\r\n";
  TempFolder temp_;
  fs::path bin_ = temp_ / "bin";
  fs::path userFolder_ = temp_ / "data" / "tarvik";
};

TEST_P(EndAtSignal, EndsAndWhatCouldNotBeStoredIsInTheRescueFolder) {
  const SignalCase& c = GetParam();
  if (c.userFolderRefuses) {
    fs::create_directories(userFolder_.parent_path());
    WriteBytes(userFolder_, "a file where the folder should be");
  }
  fs::create_directories(temp_ / "tmp");
  const ReadsIn reads(bin_);
  Program program(
      bin_ / "tarvik", {},
      Environment({"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (temp_ / "data").string(),
                   "HOME=" + (temp_ / "home").string(), "TMPDIR=" + (temp_ / "tmp").string()}),
      temp_.Path());
  ASSERT_TRUE(program.Started());

  // The start-up creates config.dt once the stop signals are caught already.
  const fs::path settings = bin_ / "config.dt";
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (ReadBytes(settings).size() != 121 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(10ms);
  }
  const std::string settingsBytes = ReadBytes(settings);
  ASSERT_EQ(settingsBytes.size(), 121U) << program.Err();
  // "TMP" is stored at exit only once it has been read: the signal comes after that.
  ASSERT_TRUE(reads.WaitFor("TMP", 30s)) << program.Err();
  if (c.refused != Refused::kNothing) {
    const fs::path file = c.refused == Refused::kSettings ? settings : bin_ / "TMP";
    fs::remove(file);
    fs::create_directory(file);
  }

  program.Signal(c.signal);
  ASSERT_EQ(program.Wait(), c.exitCode) << program.Err();
  // The temporary folder is every user's: the rescue there is this user's own, and only theirs.
  const fs::path rescueRoot = c.userFolderRefuses
                                  ? temp_ / "tmp" / ("tarvik-rescue-" + std::to_string(geteuid()))
                                  : userFolder_ / "rescue";
  if (c.refused == Refused::kNothing) {
    EXPECT_EQ(ReadBytes(bin_ / "TMP"), kPoses);
    EXPECT_EQ(ReadBytes(settings), settingsBytes);
    EXPECT_FALSE(fs::exists(userFolder_ / "rescue"));
    EXPECT_EQ(program.Err().find("tarvik:"), std::string::npos) << program.Err();
    return;
  }
  std::vector<fs::path> rescues;
  ASSERT_TRUE(fs::is_directory(rescueRoot)) << program.Err();
  EXPECT_EQ(fs::status(rescueRoot).permissions(), fs::perms::owner_all);
  for (const fs::directory_entry& entry : fs::directory_iterator(rescueRoot)) {
    rescues.push_back(entry.path());
  }
  ASSERT_EQ(rescues.size(), 1U) << program.Err();
  EXPECT_NE(program.Err().find("kept in " + rescues[0].string()), std::string::npos)
      << program.Err();
  EXPECT_EQ(ReadBytes(rescues[0] / "config.dt"), settingsBytes);
  EXPECT_EQ(ReadBytes(rescues[0] / "TMP"), kPoses);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndAtSignal,
    testing::Values(SignalCase{"TermStores", SIGTERM, Refused::kNothing, 0},
                    SignalCase{"TermSettingsRefused", SIGTERM, Refused::kSettings, 1},
                    SignalCase{"HangUpListRefused", SIGHUP, Refused::kWorkingList, 1},
                    SignalCase{"InterruptSettingsRefused", SIGINT, Refused::kSettings, 1},
                    SignalCase{"TermUserFolderRefusesToo", SIGTERM, Refused::kSettings, 1, true}),
    [](const testing::TestParamInfo<SignalCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik
