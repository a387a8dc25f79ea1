/*
 * Drives loading and storing of a fixed 121-byte settings record against real files in a fresh
 * folder, and checks the bytes left on disk as well as the record in memory. Custom() supplies
 * values that differ from the defaults, so a field that is lost or left unset shows up. The
 * failure tests put a folder, a short file or missing write permission in the way, then compare
 * the error text and confirm that nothing was altered or left behind. A last table maps system
 * error codes to those texts.
 */
#include "store/settings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

#include "base/error.h"
#include "scratch.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::ErrorText;

using test::ReadBytes;
using test::WriteBytes;
using test::WriteProtected;

// The encoded record as a string, so that tests can cut it, add a tail or compare it with a file.
std::string Bytes(const TSettingsRecord& record) {
  const SettingsBytes bytes = EncodeSettings(record);
  return {bytes.begin(), bytes.end()};
}

// Every field away from its default, and name slots with bytes beyond the length.
TSettingsRecord Custom() {
  TSettingsRecord r = DefaultSettings();
  r.DefaultPose = {500, 600, 700, 800, 900, 1000};
  r.SliderMin[2] = 410;
  r.SliderMax[4] = 2790;
  r.SliderPosition = {1, 2, 3, 4, 5, 65535};
  r.LowerLimit = 450;
  r.UpperLimit = 2750;
  r.SpeedIndex = 255;
  r.PortNumber = 44;
  // The first byte is the length, 3, so the name is ABC. The bytes after it are leftovers that
  // must still survive a load and a store, because the tests compare whole slots.
  r.JointName[3] = {3, 'A', 'B', 'C', 'x', 'y', 'z', 0, 1, 2, 3};
  r.AutoMode = 0;
  return r;
}

class SettingsFile : public test::ScratchFolder {
 protected:
  [[nodiscard]] std::filesystem::path File() const { return folder() / "config.dt"; }
  // The error box's text for the settings file: the platform's text, then the file on its own line.
  [[nodiscard]] std::string AboutTheFile(const std::string& text) const {
    return text + "\n" + File().string();
  }
};

TEST_F(SettingsFile, MissingFileIsCreatedWithTheDefaults) {
  // Starts from other values, so the defaults must really be assigned to the caller's record and
  // not just written to the file.
  TSettingsRecord settings = Custom();
  LoadOrCreateSettings(folder(), settings);
  EXPECT_EQ(settings, DefaultSettings());

  const std::string bytes = ReadBytes(File());
  ASSERT_EQ(bytes.size(), 121U);
  EXPECT_EQ(bytes.substr(0, 12),
            std::string("\x98\x02\x94\x05\x86\x05\x7F\x05\x16\x08\x82\x08", 12));
  for (int k = 0; k < 6; ++k) {
    // Name slots start at byte 54 and take 11 bytes each: a length of 7, the seven characters of
    // "SERVO 1", and three zeros. The sixth slot covers bytes 109 to 119, which leaves byte 120 as
    // the last of the 121.
    const std::string slot = bytes.substr(54 + 11 * k, 11);
    EXPECT_EQ(slot, std::string("\x07SERVO ") + static_cast<char>('1' + k) + std::string(3, '\0'))
        << k;
  }
  EXPECT_EQ(bytes[120], 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{"config.dt"});
}

TEST_F(SettingsFile, LongerFileKeepsItsTailAcrossAStore) {
  std::string tail(79, '\0');
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // Each tail byte is different, so a tail that is shifted, cut or reordered by the store cannot
    // compare equal.
    tail[i] = static_cast<char>(0xA0 + i);
  }
  WriteBytes(File(), Bytes(Custom()) + tail);

  TSettingsRecord settings;
  LoadOrCreateSettings(folder(), settings);
  EXPECT_EQ(settings, Custom());

  settings.DefaultPose[0] = 1234;
  StoreSettings(folder(), settings);
  EXPECT_EQ(ReadBytes(File()), Bytes(settings) + tail);
  EXPECT_EQ(Entries(), std::vector<std::string>{"config.dt"});
}

TEST_F(SettingsFile, ShortFileKeepsWhatWasReadAndFails) {
  const std::string head = Bytes(Custom()).substr(0, 50);
  WriteBytes(File(), head);

  TSettingsRecord settings = Custom();
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder(), settings); }),
            AboutTheFile("Read beyond end of file"));
  // The record held Custom() before the call, yet its last 71 bytes end up zero. A failed load
  // therefore leaves the 50 bytes read plus zeros, not the caller's earlier values, and the short
  // file is not filled up.
  EXPECT_EQ(Bytes(settings), head + std::string(71, '\0'));
  EXPECT_EQ(ReadBytes(File()), head);
}

TEST_F(SettingsFile, StoreRecreatesAMissingFileAndReadsBack) {
  StoreSettings(folder(), Custom());
  EXPECT_EQ(ReadBytes(File()), Bytes(Custom()));

  TSettingsRecord settings;
  LoadOrCreateSettings(folder(), settings);
  EXPECT_EQ(settings, Custom());
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileIsRefused) {
  std::filesystem::create_directory(File());
  TSettingsRecord settings;
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder(), settings); }),
            AboutTheFile("File access denied"));
  EXPECT_EQ(ErrorText([&] { StoreSettings(folder(), Custom()); }),
            AboutTheFile("File access denied"));
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  // The single entry also shows that the refused store left no extra file beside the folder.
  EXPECT_EQ(Entries(), std::vector<std::string>{"config.dt"});
}

TEST_F(SettingsFile, ReadOnlyFolderLeavesTheOldFileWhole) {
  const std::string old = Bytes(Custom()) + "tail";
  WriteBytes(File(), old);
  // Must come after the file is written, since it takes write permission from the folder until the
  // test ends. The file's own mode is untouched, so the refusal below comes from the folder alone.
  const WriteProtected guard(folder());
  // Where permissions do not hold the process back, the store would succeed and the expectations
  // below would fail for a reason outside the code under test.
  if (!guard.binds()) {
    GTEST_SKIP() << test::kWritesIgnorePermissions;
  }

  EXPECT_EQ(ErrorText([&] { StoreSettings(folder(), DefaultSettings()); }),
            AboutTheFile("File access denied"));
  EXPECT_EQ(ReadBytes(File()), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"config.dt"});
}

TEST_F(SettingsFile, ReadOnlyFolderCannotTakeANewFile) {
  const WriteProtected guard(folder());
  if (!guard.binds()) {
    GTEST_SKIP() << test::kWritesIgnorePermissions;
  }

  TSettingsRecord settings;
  // With no file present the load turns to creating one, and that is what the folder refuses here.
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder(), settings); }),
            AboutTheFile("File access denied"));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsFile, WriteProtectedFileIsNeitherOpenedNorReplaced) {
  const std::string old = Bytes(Custom());
  WriteBytes(File(), old);
  // Only the file is protected and the folder stays writable, so putting a new file in its place
  // would be possible. The store must refuse all the same.
  const WriteProtected guard(File());
  if (!guard.binds()) {
    GTEST_SKIP() << test::kWritesIgnorePermissions;
  }

  TSettingsRecord settings = Custom();
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder(), settings); }),
            AboutTheFile("File access denied"));
  // The load is refused although the file can still be read, and the caller's record is reset to
  // what empty-initialised bytes decode to rather than keeping Custom().
  EXPECT_EQ(settings, DecodeSettings(SettingsBytes{}));
  EXPECT_EQ(ErrorText([&] { StoreSettings(folder(), DefaultSettings()); }),
            AboutTheFile("File access denied"));
  EXPECT_EQ(ReadBytes(File()), old);
}

TEST_F(SettingsFile, MissingFolderIsNotFound) {
  TSettingsRecord settings;
  // A missing folder is not created, even by the load that would create a missing file. The
  // message names the full path of the file, not the folder.
  const std::string named = "File not found\n" + (folder() / "gone" / "config.dt").string();
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder() / "gone", settings); }), named);
  EXPECT_EQ(ErrorText([&] { StoreSettings(folder() / "gone", settings); }), named);
}

struct CodeCase {
  const char* name;
  int code;
  const char* text;
};

class InOutError : public ::testing::TestWithParam<CodeCase> {};

TEST_P(InOutError, SystemCodeGivesTheErrorBoxText) {
  EXPECT_EQ(InOutErrorText(FailureFromCode(GetParam().code)), GetParam().text);
}

// Codes with no text of their own fall back to the number and the system's description, as EIO
// gives "I/O error 5 (Input/output error)". ENOTDIR takes that path too and is not reported as a
// missing file. The numbers 5, 20 and 40 are those of Linux.
INSTANTIATE_TEST_SUITE_P(
    Settings, InOutError,
    ::testing::Values(CodeCase{"NoEntry", ENOENT, "File not found"},
                      CodeCase{"Access", EACCES, "File access denied"},
                      CodeCase{"Permission", EPERM, "File access denied"},
                      CodeCase{"ReadOnlyFs", EROFS, "File access denied"},
                      CodeCase{"IsFolder", EISDIR, "File access denied"},
                      CodeCase{"NoSpace", ENOSPC, "Disk full"},
                      CodeCase{"Quota", EDQUOT, "Disk full"},
                      CodeCase{"Io", EIO, "I/O error 5 (Input/output error)"},
                      CodeCase{"SymlinkLoop", ELOOP,
                               "I/O error 40 (Too many levels of symbolic links)"},
                      CodeCase{"PartOfThePathAFile", ENOTDIR, "I/O error 20 (Not a directory)"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik
