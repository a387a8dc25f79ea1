// The built tarvik-sim, driven the way the controller and scripts use it.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "base/version.h"
#include "store/settings_record.h"
#include "tests/sim/sim_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace tarvik::sim {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::ReadBytes;
using test::TempFolder;

namespace fs = std::filesystem;

// Ends just after the arrow, so in a line that starts with this text the terminal's path begins at
// Listening(link).size().
std::string Listening(const fs::path& link) { return "listening on " + link.string() + " -> "; }

// Asks about the entry itself, not what it leads to, so a link whose terminal is gone still counts
// as present. fs::exists(path) would follow the link and miss such a leftover.
bool Exists(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }

// Opens the published port as the controller does and writes `bytes` in one go.
void WriteAsController(const fs::path& link, const std::string& bytes) {
  // O_NOCTTY keeps the opened terminal from becoming the test's own controlling terminal.
  const int fd = ::open(link.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  // A failed ASSERT returns from this helper only; the calling test runs on with nothing written.
  ASSERT_GE(fd, 0) << link;
  EXPECT_EQ(::isatty(fd), 1);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

TEST(SimProcess, PrintsItsVersionWithoutADisplayOrALink) {
  SimProcess sim({"--version"});
  EXPECT_EQ(sim.ReadLine(), "tarvik-sim " + std::string(kVersion));
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
}

TEST(SimProcess, PrintsEachFrameAndOutlivesTheControllerReconnecting) {
  const TempFolder folder;
  const fs::path link = folder.Path() / "COM3";
  SimProcess sim({"--headless", "--folder", folder.Path().string()});
  EXPECT_EQ(sim.ReadLine(), "base 400 (from default)");
  const auto listening = sim.ReadLine();
  ASSERT_TRUE(listening.has_value());
  ASSERT_TRUE(listening->starts_with(Listening(link))) << *listening;
  // The path printed after the arrow must be exactly what the link holds, since a controller
  // follows the link and not the text.
  EXPECT_EQ(fs::read_symlink(link).string(), listening->substr(Listening(link).size()));

  // The expected numbers follow from reading each letter pair as two digits, A to Z as 0 to 25 and
  // a to z as 26 to 51, with the first weighing 52, and adding the base. With base 400, XE gives
  // 23 * 52 + 4 + 400 = 1600 and uI gives 46 * 52 + 8 + 400 = 2800.
  WriteAsController(link, "XEXEXEXEXEXE@");
  EXPECT_EQ(sim.ReadLine(), "frame XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600");
  // Reconnecting, and a frame cut short by a close: the next whole frame still decodes.
  WriteAsController(link, "FEToTa");
  WriteAsController(link, "FEToTaTTgGiK@");
  EXPECT_EQ(sim.ReadLine(), "frame FEToTaTTgGiK@ -> 664 1428 1414 1407 2070 2178");
  WriteAsController(link, "uIuIuIuIuIuI@uIuI");
  EXPECT_EQ(sim.ReadLine(), "frame uIuIuIuIuIuI@ -> 2800 2800 2800 2800 2800 2800");

  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
  // Six bad bytes come from the cut-off FEToTa and four from the trailing uIuI that never got its
  // @, so bytes still pending at the end are counted too. The line stays readable after the
  // process has exited.
  EXPECT_EQ(sim.ReadLine(), "summary: frames 3, bad bytes 10");
  EXPECT_FALSE(Exists(link));
}

TEST(SimProcess, TakesTheBaseFromConfigDtAndLeavesTheFileAlone) {
  const TempFolder folder;
  TSettingsRecord record = DefaultSettings();
  record.LowerLimit = 500;
  const SettingsBytes bytes = EncodeSettings(record);
  const std::string content(bytes.begin(), bytes.end());
  const fs::path config = folder.Path() / "config.dt";
  std::ofstream(config, std::ios::binary) << content;

  SimProcess sim({"--headless", "--folder", folder.Path().string(), "--port", "ttyV1"});
  EXPECT_EQ(sim.ReadLine(), "base 500 (from " + config.string() + ")");
  ASSERT_TRUE(sim.ReadLineStartingWith("listening on "));
  // The pair AA adds 0, so each position shows the bare base, here the LowerLimit of 500 stored in
  // the file.
  WriteAsController(folder.Path() / "ttyV1", "AAAAAAAAAAAA@");
  EXPECT_EQ(sim.ReadLine(), "frame AAAAAAAAAAAA@ -> 500 500 500 500 500 500");
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
  EXPECT_EQ(ReadBytes(config), content);
}

TEST(SimProcess, StopsReadingWhilePausedSoTheControllersWritesBackUp) {
  const TempFolder folder;
  const fs::path link = folder.Path() / "COM3";
  SimProcess sim({"--headless", "--folder", folder.Path().string()});
  ASSERT_TRUE(sim.ReadLineStartingWith("listening on "));
  sim.Signal(SIGUSR1);
  // This line must arrive before the filling starts: until the signal is handled the simulator may
  // still be draining the port.
  ASSERT_EQ(sim.ReadLine(), "reading paused");

  // With nobody reading, the line fills up and refuses more.
  const int fd = ::open(link.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string frame = "XEXEXEXEXEXE@";
  std::size_t written = 0;
  // Each write resumes where the last one stopped inside the frame, so partial writes still add up
  // to an unbroken run of frames. After 20 bytes, 20 % 13 = 7, and the next write offers the
  // remaining 6 bytes of the second frame. O_NONBLOCK makes a full line end the loop instead of
  // blocking the test.
  for (;;) {
    const ssize_t n =
        ::write(fd, frame.data() + written % frame.size(), frame.size() - written % frame.size());
    if (n <= 0) {
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Checked before ::close, which may change errno. EAGAIN tells a full line from a real write
  // error.
  EXPECT_EQ(errno, EAGAIN);
  ASSERT_GT(written, frame.size());
  ::close(fd);

  sim.Signal(SIGUSR1);
  EXPECT_EQ(sim.ReadLine(), "reading resumed");
  // Nothing accepted during the pause may be lost: whole frames are printed after resuming and the
  // rest ends up as bad bytes. If 1000 bytes had been taken, that would be 76 frames and 12 bad
  // bytes.
  const std::size_t frames = written / frame.size();
  for (std::size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(sim.ReadLine(), "frame XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600") << i;
  }
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
  EXPECT_EQ(sim.ReadLine(), "summary: frames " + std::to_string(frames) + ", bad bytes " +
                                std::to_string(written % frame.size()));
}

struct EndingSignal {
  const char* name;
  int signal;
  // Rows are shown by name in test listings.
};

class SimProcessEnds : public ::testing::TestWithParam<EndingSignal> {};

// The signal goes out only after the listening line, when the link is known to be there, so its
// absence at the end proves a removal.
TEST_P(SimProcessEnds, RemovesItsLinkAndSummarises) {
  const TempFolder folder;
  SimProcess sim({"--headless", "--folder", folder.Path().string()});
  ASSERT_TRUE(sim.ReadLineStartingWith("listening on "));
  ASSERT_TRUE(Exists(folder.Path() / "COM3"));
  sim.Signal(GetParam().signal);
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
  EXPECT_EQ(sim.ReadLine(), "summary: frames 0, bad bytes 0");
  EXPECT_FALSE(Exists(folder.Path() / "COM3"));
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(SimProcess, SimProcessEnds,
                         ::testing::Values(EndingSignal{"Interrupt", SIGINT},
                                           EndingSignal{"Terminate", SIGTERM},
                                           EndingSignal{"HangUp", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

// The lambdas in the rows capture nothing, which lets them convert to this plain function pointer.
struct ForeignEntry {
  const char* name;
  // Puts something at `path` that the simulator did not make.
  void (*make)(const fs::path& path);
  // Rows are shown by name in test listings.
};

class SimProcessRefuses : public ::testing::TestWithParam<ForeignEntry> {};

TEST_P(SimProcessRefuses, ToReplaceWhatItDidNotMake) {
  const TempFolder folder;
  const fs::path port = folder.Path() / "COM3";
  GetParam().make(port);
  // symlink_status does not follow links, so the dangling row reports a link and not a missing
  // file. The target and content taken next stay empty for kinds they do not apply to.
  const fs::file_status before = fs::symlink_status(port);
  const std::string target = fs::is_symlink(before) ? fs::read_symlink(port).string() : "";
  const std::string content = fs::is_regular_file(before) ? ReadBytes(port) : "";

  SimProcess sim({"--headless", "--folder", folder.Path().string()});
  EXPECT_EQ(sim.Wait(), 1);
  EXPECT_NE(sim.ErrorOutput().find(port.string() + " already exists"), std::string::npos)
      << sim.ErrorOutput();
  // The refusal has to come before anything is published, so the output ends without a listening
  // line.
  EXPECT_EQ(sim.ReadLineStartingWith("listening on "), std::nullopt);

  const fs::file_status after = fs::symlink_status(port);
  EXPECT_EQ(after.type(), before.type());
  if (fs::is_symlink(after)) {
    EXPECT_EQ(fs::read_symlink(port).string(), target);
  }
  if (fs::is_regular_file(after)) {
    EXPECT_EQ(ReadBytes(port), content);
  }
}

// The dangling row points into /dev/pts but not at a terminal number. A target that is missing, or
// that lies in that folder, is therefore not enough for a link to be replaced.
INSTANTIATE_TEST_SUITE_P(
    SimProcess, SimProcessRefuses,
    ::testing::Values(
        ForeignEntry{"RegularFile",
                     [](const fs::path& p) { std::ofstream(p) << "a user's notes\n"; }},
        ForeignEntry{"DanglingLink",
                     [](const fs::path& p) { fs::create_symlink("/dev/pts/no-such-pty", p); }},
        ForeignEntry{"LinkToADevice",
                     [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        ForeignEntry{"Folder", [](const fs::path& p) { fs::create_directory(p); }}),
    [](const auto& row) { return std::string(row.param.name); });

// A run killed outright leaves its link, to a terminal number the system hands out again; the
// next run must not be kept out by it, nor leave it leading a controller to a stranger.
TEST(SimProcess, ReplacesTheLinkOfARunThatWasKilled) {
  const TempFolder folder;
  const fs::path port = folder.Path() / "COM3";
  {
    SimProcess killed({"--headless", "--folder", folder.Path().string()});
    ASSERT_TRUE(killed.ReadLineStartingWith("listening on "));
    // SIGKILL cannot be caught, so the simulator gets no chance to remove its link. Wait then
    // makes sure the process is gone before the next run starts.
    killed.Signal(SIGKILL);
    killed.Wait();
  }
  // Without a leftover link the rest would pass without testing any replacement.
  ASSERT_TRUE(Exists(port));

  SimProcess next({"--headless", "--folder", folder.Path().string()});
  const std::optional<std::string> listening = next.ReadLineStartingWith("listening on ");
  ASSERT_TRUE(listening) << "the leftover link kept the next run out";
  // The link is read again here, so it must already lead to the terminal that the new run
  // announced.
  EXPECT_EQ(*listening, "listening on " + port.string() + " -> " + fs::read_symlink(port).string());
  next.Signal(SIGTERM);
  EXPECT_EQ(next.Wait(), 0) << next.ErrorOutput();
  EXPECT_NE(next.ErrorOutput().find("replaced " + port.string()), std::string::npos)
      << next.ErrorOutput();
  // Neither the old link, the new one nor any helper entry may remain.
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(SimProcess, PublishesBesideItselfByDefault) {
  // A name of this test's own, so that nothing else using the build folder is disturbed.
  const std::string name = "sim-test-" + std::to_string(::getpid());
  const fs::path link = fs::path(TARVIK_SIM_PATH).parent_path() / name;
  // No --folder is given, so the link has to appear in the program's own folder. A base of 0 must
  // be taken as a real value and not as a missing one.
  SimProcess sim({"--headless", "--port", name, "--base", "0"});
  EXPECT_EQ(sim.ReadLine(), "base 0 (from --base)");
  const auto listening = sim.ReadLine();
  ASSERT_TRUE(listening.has_value());
  EXPECT_TRUE(listening->starts_with(Listening(link))) << *listening;
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0) << sim.ErrorOutput();
  EXPECT_FALSE(Exists(link));
}

// The rows expect status 2 for a command line that is not understood and 1 for a valid one that
// cannot be carried out.
struct BadStart {
  const char* name;
  std::vector<std::string> args;
  int status;
  // Rows are shown by name in test listings.
};

class SimProcessWontStart : public ::testing::TestWithParam<BadStart> {};

TEST_P(SimProcessWontStart, SaysWhyOnStandardError) {
  SimProcess sim(GetParam().args);
  EXPECT_EQ(sim.Wait(), GetParam().status);
  EXPECT_NE(sim.ErrorOutput().find("tarvik-sim: "), std::string::npos);
  // Standard output must stay empty, so a script reading it never takes an error for a frame.
  EXPECT_EQ(sim.ReadLine(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    SimProcess, SimProcessWontStart,
    ::testing::Values(BadStart{"UnknownOption", {"--headless", "--speed", "9600"}, 2},
                      BadStart{"MissingFolder", {"--headless", "--folder", "/no/such/folder"}, 1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik::sim
