// An exit that cannot store offers to end anyway, and whatever ends without storing (that offer
// taken, or a stop signal) keeps exactly what the exit would have stored, in a rescue folder only
// the user may enter.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "panel/rescue.h"
#include "store/settings_file.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178, 900,";

// The rescue roots below the test's own folder, put back after each test.
class EndAnyway : public test::PanelTest {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "TMPDIR"}) {
      // NOLINTNEXTLINE(concurrency-mt-unsafe)
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    fs::create_directories(Scratch() / "tmp");
    Set("XDG_DATA_HOME", (Scratch() / "data").string());
    Set("TMPDIR", (Scratch() / "tmp").string());
    Start();
    Fill({kPose}, 0);
    // What the user changed since the start, which only the panel holds.
    ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(2000); }));
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(Scratch(), error);
    if (fs::exists(Folder().string() + "-gone")) {
      fs::rename(Folder().string() + "-gone", Folder(), error);
    }
    const char* names[] = {"XDG_DATA_HOME", "TMPDIR"};
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        Set(names[i], *saved_[i]);
      } else {
        // NOLINTNEXTLINE(concurrency-mt-unsafe)
        unsetenv(names[i]);
      }
    }
  }
  static void Set(const char* name, const std::string& value) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    setenv(name, value.c_str(), 1);
  }
  // Beside the program folder, so that removing that leaves this.
  [[nodiscard]] fs::path Scratch() const {
    return Folder().parent_path() / (Folder().filename().string() + "-roots");
  }
  [[nodiscard]] fs::path UserRescues() const { return Scratch() / "data" / "tarvik" / "rescue"; }

  // The one rescue folder below `root`.
  static fs::path OnlyRescue(const fs::path& root) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
      found.push_back(entry.path());
    }
    EXPECT_EQ(found.size(), 1U);
    return found.empty() ? fs::path() : found.front();
  }
  // What the exit would have stored is what the rescue holds.
  static void ExpectTheRunKeptIn(const fs::path& rescue, const char* portText) {
    TSettingsRecord kept{};
    LoadOrCreateSettings(rescue, kept);
    EXPECT_EQ(kept.SliderPosition[0], 2000);
    EXPECT_EQ(test::ReadBytes(rescue / "TMP"), std::string(kPose) + "\r\n");
    EXPECT_EQ(LoadSideSettings(rescue).Get("port"), std::optional<std::string>(portText));
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

struct BreakCase {
  const char* name;
  void (*breakIt)(const fs::path& folder);
  const char* named;  // the file the refusal names
};

class EndAnywayAfter : public EndAnyway, public ::testing::WithParamInterface<BreakCase> {};

// No keeps the program, and nothing is written anywhere; Yes ends it with the run in the rescue.
TEST_P(EndAnywayAfter, AnExitThatCannotStore) {
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("ttyUSB7"); }));
  GetParam().breakIt(Folder());
  frontEnd().endAnywayAnswers = {false, true};

  EXPECT_FALSE(form().FormClose());
  ASSERT_EQ(frontEnd().endAnywayAsked.size(), 1U);
  const std::string& question = frontEnd().endAnywayAsked[0];
  EXPECT_NE(question.find((Folder() / GetParam().named).string()), std::string::npos) << question;
  EXPECT_NE(question.find("End anyway?"), std::string::npos) << question;
  EXPECT_NE(question.find(UserRescues().string()), std::string::npos) << question;
  EXPECT_FALSE(fs::exists(UserRescues()));
  EXPECT_FALSE(frontEnd().exitCode);

  EXPECT_TRUE(form().FormClose());
  EXPECT_EQ(frontEnd().exitCode, std::optional<int>(1));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  const fs::path rescue = OnlyRescue(UserRescues());
  ExpectTheRunKeptIn(rescue, "ttyUSB7");
  ASSERT_EQ(frontEnd().about.size(), 1U);
  EXPECT_NE(frontEnd().about[0].find(rescue.string()), std::string::npos) << frontEnd().about[0];
}

INSTANTIATE_TEST_SUITE_P(
    Exit, EndAnywayAfter,
    ::testing::Values(
        BreakCase{"ConfigTxtAFolder",
                  [](const fs::path& folder) { fs::create_directory(folder / "config.txt"); },
                  "config.txt"},
        BreakCase{"ConfigTxtAFifo",
                  [](const fs::path& folder) {
                    ASSERT_EQ(mkfifo((folder / "config.txt").c_str(), 0644), 0);
                  },
                  "config.txt"},
        BreakCase{"TheFolderRenamedAway",
                  [](const fs::path& folder) { fs::rename(folder, folder.string() + "-gone"); },
                  "config.dt"}),
    test::RowName());

// A config.txt read at its limit would grow past it by the keys the exit sets, and be refused
// from the next start on with every setting in it: the exit is refused before anything is stored,
// and ending anyway keeps the whole file in the rescue.
TEST_F(EndAnyway, AConfigTxtThatWouldGrowPastWhatTheStartReadsRefusesTheExit) {
  const std::string atTheLimit = "#" + std::string(kMaxSideSettingsBytes - 3, '-') + "\r\n";
  test::WriteBytes(Folder() / "config.txt", atTheLimit);
  Restart();
  ASSERT_TRUE(LoadSideSettings(Folder()).Refusal().empty());
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("ttyUSB7"); }));
  const std::string record = test::ReadBytes(Folder() / "config.dt");
  frontEnd().endAnywayAnswers = {false, true};

  EXPECT_FALSE(form().FormClose());
  ASSERT_EQ(frontEnd().endAnywayAsked.size(), 1U);
  const std::string& question = frontEnd().endAnywayAsked[0];
  EXPECT_EQ(question.find("File too large (over 1 MiB)"), 0U) << question;
  EXPECT_NE(question.find((Folder() / "config.txt").string()), std::string::npos) << question;
  EXPECT_EQ(test::ReadBytes(Folder() / "config.txt"), atTheLimit);
  EXPECT_EQ(test::ReadBytes(Folder() / "config.dt"), record);
  EXPECT_FALSE(fs::exists(Folder() / "TMP"));

  EXPECT_TRUE(form().FormClose());
  EXPECT_EQ(frontEnd().exitCode, std::optional<int>(1));
  const std::string rescued = test::ReadBytes(OnlyRescue(UserRescues()) / "config.txt");
  EXPECT_TRUE(rescued.starts_with(atTheLimit));
  EXPECT_NE(rescued.find("\r\nport=ttyUSB7\r\n"), std::string::npos);
  EXPECT_TRUE(LoadSideSettings(Folder()).Refusal().empty()) << "the folder's own is still read";
}

// A field the user can mend refuses as ever, with nothing to offer.
TEST_F(EndAnyway, AFieldToMendIsNoReasonToEndAnyway) {
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM"); }));
  frontEnd().endAnywayAnswers = {true};
  EXPECT_FALSE(form().FormClose());
  EXPECT_TRUE(frontEnd().endAnywayAsked.empty());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"'' is not a valid integer value"});
  EXPECT_FALSE(frontEnd().exitCode);
}

// A signal's rescue holds the run as it stands, not the settings read at start; the field that
// cannot be stored keeps what was loaded.
TEST_F(EndAnyway, ASignalsRescueHoldsWhatTheExitWouldHaveStored) {
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM"); }));
  std::ostringstream err;
  form().EndAtStopSignal(err);
  EXPECT_EQ(frontEnd().exitCode, std::optional<int>(1));
  const fs::path rescue = OnlyRescue(UserRescues());
  ExpectTheRunKeptIn(rescue, "COM");
  TSettingsRecord kept{};
  LoadOrCreateSettings(rescue, kept);
  EXPECT_EQ(kept.PortNumber, 3);
  EXPECT_NE(err.str().find(rescue.string()), std::string::npos) << err.str();
}

// The temporary folder is every user's: the rescue there is this user's own and closed to others,
// and a name someone else took first is not written into.
TEST_F(EndAnyway, TheTemporaryRescueIsTheUsersOwn) {
  // The per-user folder refuses: its place is a file.
  fs::create_directories(Scratch() / "data");
  std::ofstream(Scratch() / "data" / "tarvik").put('x');
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM"); }));
  std::ostringstream err;
  form().EndAtStopSignal(err);
  const fs::path root = Scratch() / "tmp" / ("tarvik-rescue-" + std::to_string(geteuid()));
  ASSERT_TRUE(fs::is_directory(root)) << err.str();
  EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all);
  ExpectTheRunKeptIn(OnlyRescue(root), "COM");
}

}  // namespace
}  // namespace tarvik
