// A disk that fails under the program: read-only, full, files removed or replaced by folders while
// it runs, a working list that cannot be read at start. The user must see why, the previous files
// must stay whole, and the program must either store everything or stay open for another try.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/settings_record.h"
#include "tests/reliability/reliability_support.h"

namespace tarvik::reliability {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// Sixteen pages: room for both files and a little filler to run out of.
constexpr std::size_t kSmallDisk = std::size_t{64} * 1024;
constexpr const char* kPose = "664, 1428, 1414, 1407, 2070, 2178,";
// Enough lines that the list needs more room than the settings file.
constexpr int kListLines = 200;

TSettingsRecord StoredSettings(const fs::path& config) {
  const std::string bytes = ReadBytes(config);
  SettingsBytes record{};
  EXPECT_EQ(bytes.size(), record.size());
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  return DecodeSettings(record);
}

std::string ListText(const PoseLines& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The program folder on a small tmpfs where one can be mounted, else an ordinary folder.
class OnSmallDisk : public Session {
 protected:
  void MountOrSkip(bool required) {
    disk_ = std::make_unique<TmpfsMount>(Folder(), kSmallDisk);
    if (!disk_->Failure().empty()) {
      const std::string why = disk_->Failure();
      disk_.reset();
      if (required) {
        GTEST_SKIP() << why;
      }
    }
  }

  std::unique_ptr<TmpfsMount> disk_;
};

enum class Breakage {
  kReadOnly,
  kFull,
  kRoomForTheSettingsOnly,
  kSettingsRemoved,
  kSettingsBecomeAFolder,
  kListBecomesAFolder,
};

// What the failed attempt leaves of a previous file.
enum class Left { kWhole, kReplacedByTheNew, kUsersOwnChange };

struct ExitCase {
  const char* name;
  Breakage breakage;
  bool needsMount;
  // The start of the error box's text; empty when the exit goes through at once.
  std::string error;
  Left config;
  Left list;
};

class ExitOnAFailingDisk : public OnSmallDisk, public ::testing::WithParamInterface<ExitCase> {
 protected:
  void Break(Breakage breakage) {
    switch (breakage) {
      case Breakage::kReadOnly:
        disk_->SetReadOnly(true);
        break;
      case Breakage::kFull:
        disk_->Fill();
        break;
      case Breakage::kRoomForTheSettingsOnly:
        disk_->Fill();
        disk_->FreeSome(1);
        break;
      case Breakage::kSettingsRemoved:
        fs::remove(ConfigPath());
        break;
      case Breakage::kSettingsBecomeAFolder:
        fs::remove(ConfigPath());
        fs::create_directory(ConfigPath());
        break;
      case Breakage::kListBecomesAFolder:
        fs::remove(TmpPath());
        fs::create_directory(TmpPath());
        break;
    }
  }

  void Repair(Breakage breakage) {
    switch (breakage) {
      case Breakage::kReadOnly:
        disk_->SetReadOnly(false);
        break;
      case Breakage::kFull:
      case Breakage::kRoomForTheSettingsOnly:
        disk_->FreeAll();
        break;
      case Breakage::kSettingsRemoved:
        break;
      case Breakage::kSettingsBecomeAFolder:
        fs::remove(ConfigPath());
        break;
      case Breakage::kListBecomesAFolder:
        fs::remove(TmpPath());
        break;
    }
  }
};

TEST_P(ExitOnAFailingDisk, ShowsWhyKeepsThePreviousFilesAndStoresEverythingOnceRepaired) {
  const ExitCase& c = GetParam();
  MountOrSkip(c.needsMount);
  if (IsSkipped()) {
    return;
  }
  Start();
  const PoseLines before(kListLines, kPose);
  ASSERT_TRUE(Do([&] { form().ListBox1.SetLines(before); }));
  ASSERT_TRUE(Exit());
  Restart();
  const std::string configBefore = ReadBytes(ConfigPath());
  const std::string listBefore = ReadBytes(TmpPath());
  ASSERT_EQ(listBefore, ListText(before));
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetPosition(1000);
    form().Press(Command::Record);
  }));
  const PoseLines after = form().ListBox1.Lines();

  Break(c.breakage);
  if (!c.error.empty()) {
    EXPECT_FALSE(Exit());
    const Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(StartsWith(errors[0], c.error)) << errors[0];
    EXPECT_TRUE(Running());
    if (c.config == Left::kWhole) {
      EXPECT_EQ(ReadBytes(ConfigPath()), configBefore);
    } else if (c.config == Left::kReplacedByTheNew) {
      EXPECT_EQ(StoredSettings(ConfigPath()).SliderPosition[0], 1000);
    }
    if (c.list == Left::kWhole) {
      EXPECT_EQ(ReadBytes(TmpPath()), listBefore);
    }
    Repair(c.breakage);
  }

  EXPECT_TRUE(Exit());
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(frontEnd().exitCode, 0);
  EXPECT_EQ(StoredSettings(ConfigPath()).SliderPosition[0], 1000);
  EXPECT_EQ(ReadBytes(TmpPath()), ListText(after));
}

INSTANTIATE_TEST_SUITE_P(
    Disk, ExitOnAFailingDisk,
    ::testing::Values(
        ExitCase{"ReadOnly", Breakage::kReadOnly, true, "File access denied", Left::kWhole,
                 Left::kWhole},
        ExitCase{"Full", Breakage::kFull, true, "Disk full", Left::kWhole, Left::kWhole},
        ExitCase{"RoomForTheSettingsOnly", Breakage::kRoomForTheSettingsOnly, true,
                 "Cannot create file \"", Left::kReplacedByTheNew, Left::kWhole},
        ExitCase{"SettingsRemoved", Breakage::kSettingsRemoved, false, "", Left::kUsersOwnChange,
                 Left::kWhole},
        ExitCase{"SettingsBecomeAFolder", Breakage::kSettingsBecomeAFolder, false,
                 "File access denied", Left::kUsersOwnChange, Left::kWhole},
        ExitCase{"ListBecomesAFolder", Breakage::kListBecomesAFolder, false,
                 "Cannot create file \"", Left::kReplacedByTheNew, Left::kUsersOwnChange}),
    test::RowName());

class SaveOnAFailingDisk : public ExitOnAFailingDisk {};

TEST_P(SaveOnAFailingDisk, ShowsWhyKeepsTheModelFileAndSucceedsOnceRepaired) {
  const ExitCase& c = GetParam();
  MountOrSkip(true);
  if (IsSkipped()) {
    return;
  }
  const fs::path model = Folder() / "Models" / "walk";
  fs::create_directory(model.parent_path());
  WriteBytes(model, "1, 2, 3, 4, 5, 6,\r\n");
  Start();
  ASSERT_TRUE(Do([&] { form().ListBox1.SetLines(PoseLines(kListLines, kPose)); }));

  Break(c.breakage);
  frontEnd().dialogAnswers.emplace_back(model);
  EXPECT_FALSE(Do([&] { form().Press(Command::SaveModel); }));
  const Lines errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_TRUE(StartsWith(errors[0], "Cannot create file \"" + model.string() + "\". " + c.error))
      << errors[0];
  EXPECT_EQ(ReadBytes(model), "1, 2, 3, 4, 5, 6,\r\n");
  EXPECT_TRUE(Running());

  Repair(c.breakage);
  frontEnd().dialogAnswers.emplace_back(model);
  EXPECT_TRUE(Do([&] { form().Press(Command::SaveModel); }));
  EXPECT_EQ(ReadBytes(model), ListText(PoseLines(kListLines, kPose)));
}

INSTANTIATE_TEST_SUITE_P(
    Disk, SaveOnAFailingDisk,
    ::testing::Values(ExitCase{"ReadOnly", Breakage::kReadOnly, true, "Read-only file system",
                               Left::kWhole, Left::kWhole},
                      ExitCase{"Full", Breakage::kFull, true, "No space left on device",
                               Left::kWhole, Left::kWhole}),
    test::RowName());

// A working list that is there but cannot be read at start is left for the user to rescue: the
// exit stores the settings and leaves it alone, unless a new list has been built in its place.
struct UnreadableCase {
  const char* name;
  bool folder;  // else a file that may not be read
  const char* reason;
};

class UnreadableWorkingList : public Session, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  void SetUp() override {
    if (GetParam().folder) {
      fs::create_directory(TmpPath());
      WriteBytes(TmpPath() / "inside", "poses\r\n");
      return;
    }
    enforced_.emplace();
    if (!enforced_->Holds(Folder())) {
      GTEST_SKIP() << "this process may read any file, so none can be unreadable";
    }
    WriteBytes(TmpPath(), "664, 1428, 1414, 1407, 2070, 2178,\r\n");
    fs::permissions(TmpPath(), fs::perms::none);
  }

  void StartAndExpectTheReason() {
    Start();
    const Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(StartsWith(errors[0],
                           "Cannot open file \"" + TmpPath().string() + "\". " + GetParam().reason))
        << errors[0];
    EXPECT_EQ(form().ListBox1.Count(), 0);
  }

  // The old list as it was, at `path` (TMP unless it was moved aside).
  void ExpectTheListUntouched(const fs::path& path) {
    if (GetParam().folder) {
      EXPECT_TRUE(fs::is_directory(path));
      EXPECT_EQ(ReadBytes(path / "inside"), "poses\r\n");
    } else {
      EXPECT_EQ(fs::status(path).permissions(), fs::perms::none);
      fs::permissions(path, fs::perms::owner_read);
      EXPECT_EQ(ReadBytes(path), "664, 1428, 1414, 1407, 2070, 2178,\r\n");
    }
  }
  void ExpectTheListUntouched() { ExpectTheListUntouched(TmpPath()); }

  std::optional<PermissionsEnforced> enforced_;
};

TEST_P(UnreadableWorkingList, IsLeftAsItWasByAnExitWithTheListUntouched) {
  StartAndExpectTheReason();
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetPosition(1000);
    form().Press(Command::Record);
    form().Press(Command::Clear);  // a list recorded and cleared again is no list to store
  }));
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(frontEnd().exitCode, 0);
  EXPECT_EQ(StoredSettings(ConfigPath()).SliderPosition[0], 1000);
  ExpectTheListUntouched();
}

TEST_P(UnreadableWorkingList, IsKeptBesideWhenAListBuiltSinceIsStored) {
  StartAndExpectTheReason();
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));
  const std::string line(form().ListBox1.Line(0));
  EXPECT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(TmpPath()), line + "\r\n");
  std::vector<fs::path> kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
    if (entry.path().filename().string().starts_with("TMP.unread-")) {
      kept.push_back(entry.path());
    }
  }
  ASSERT_EQ(kept.size(), 1U);
  ExpectTheListUntouched(kept[0]);
}

INSTANTIATE_TEST_SUITE_P(Start, UnreadableWorkingList,
                         ::testing::Values(UnreadableCase{"Folder", true, "Is a directory"},
                                           UnreadableCase{"NoReadPermission", false,
                                                          "Permission denied"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::reliability
