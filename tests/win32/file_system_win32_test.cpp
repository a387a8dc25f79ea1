#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "store/file_system.h"
#include "store/list_file.h"
#include "store/settings_file.h"
#include "store/settings_record.h"
#include "tests/support/row_name.h"
#include "tests/win32/scratch_folder.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::HeldOpen;
using test::ReadBytes;
using test::WriteBytes;

struct CodeCase {
  const char* name;
  DWORD code;
  const char* shown;
};

class SystemCode : public ::testing::TestWithParam<CodeCase> {};

// The error box shows the same words as on every other platform; the system's own text, as the
// file messages add it, is a sentence without its full stop or line end.
TEST_P(SystemCode, ShowsAsTheInputOutputError) {
  const FileFailure failure = FailureFromCode(static_cast<int>(GetParam().code));
  EXPECT_EQ(InOutErrorText(failure), GetParam().shown);
  const std::string reason = failure.what();
  ASSERT_FALSE(reason.empty());
  EXPECT_NE(reason.back(), '.');
  EXPECT_GT(static_cast<unsigned char>(reason.back()), ' ');
  EXPECT_EQ(reason.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SystemCode,
    ::testing::Values(CodeCase{"FileNotFound", ERROR_FILE_NOT_FOUND, "File not found"},
                      CodeCase{"PathNotFound", ERROR_PATH_NOT_FOUND, "File not found"},
                      CodeCase{"AccessDenied", ERROR_ACCESS_DENIED, "File access denied"},
                      CodeCase{"SharingViolation", ERROR_SHARING_VIOLATION, "File access denied"},
                      CodeCase{"WriteProtect", ERROR_WRITE_PROTECT, "File access denied"},
                      CodeCase{"DiskFull", ERROR_DISK_FULL, "Disk full"},
                      CodeCase{"HandleDiskFull", ERROR_HANDLE_DISK_FULL, "Disk full"},
                      CodeCase{"Other", ERROR_CRC, "I/O error 23"},
                      CodeCase{"NoText", 0x2000FFFF, "I/O error 536936447"}),
    test::RowName());

class SettingsOnWindows : public test::ScratchFolder {
 protected:
  [[nodiscard]] std::filesystem::path File() const { return folder() / kSettingsFileName; }

  std::string LoadError() {
    TSettingsRecord settings{};
    try {
      LoadOrCreateSettings(folder(), settings);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }
  std::string StoreError() {
    try {
      StoreSettings(folder(), DefaultSettings());
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(SettingsOnWindows, ANewFileHoldsTheDefaults) {
  EXPECT_EQ(LoadError(), "");
  const std::string bytes = ReadBytes(File());
  ASSERT_EQ(bytes.size(), kSettingsRecordSize);
  EXPECT_EQ(bytes.substr(54, 8), std::string("\x07SERVO 1"));
  EXPECT_EQ(bytes.substr(62, 3), std::string(3, '\0'));
  EXPECT_EQ(bytes[120], '\x01');
  EXPECT_EQ(EntryCount(), 1U) << "the file was written beside and renamed";
}

TEST_F(SettingsOnWindows, StoringKeepsWhatLiesBeyondTheRecord) {
  std::string old(200, '\x55');
  WriteBytes(File(), old);
  EXPECT_EQ(LoadError(), "");
  EXPECT_EQ(StoreError(), "");
  const std::string bytes = ReadBytes(File());
  ASSERT_EQ(bytes.size(), 200U);
  const SettingsBytes record = EncodeSettings(DefaultSettings());
  EXPECT_EQ(bytes.substr(0, kSettingsRecordSize), std::string(record.begin(), record.end()));
  EXPECT_EQ(bytes.substr(kSettingsRecordSize), old.substr(kSettingsRecordSize));
}

TEST_F(SettingsOnWindows, AShortFileIsReadBeyondItsEnd) {
  WriteBytes(File(), std::string(50, '\x01'));
  EXPECT_EQ(LoadError(), "Read beyond end of file");
}

// Another program writing the file, and a file marked read-only: both are refused as on POSIX,
// and a refused store leaves the file and the folder as they were.
TEST_F(SettingsOnWindows, AFileHeldByAnotherProgramIsAccessDenied) {
  WriteBytes(File(), std::string(121, '\x02'));
  const HeldOpen other(File());
  ASSERT_TRUE(other.held());
  EXPECT_EQ(LoadError(), "File access denied");
  EXPECT_EQ(StoreError(), "File access denied");
  EXPECT_EQ(EntryCount(), 1U) << "the new file was not removed";
}

TEST_F(SettingsOnWindows, AReadOnlyFileIsAccessDeniedAndKept) {
  WriteBytes(File(), std::string(121, '\x03'));
  ASSERT_NE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY), 0);
  if (HANDLE probe = CreateFileW(File().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
      probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "read-only files are writable here (Wine run by root maps the attribute to "
                    "permission bits, which root passes)";
  }
  EXPECT_EQ(LoadError(), "File access denied");
  EXPECT_EQ(StoreError(), "File access denied");
  EXPECT_EQ(ReadBytes(File()), std::string(121, '\x03'));
  EXPECT_EQ(EntryCount(), 1U);
}

TEST_F(SettingsOnWindows, AReplacedFileKeepsItsAttributes) {
  WriteBytes(File(), std::string(121, '\x04'));
  ASSERT_NE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
  EXPECT_EQ(StoreError(), "");
  EXPECT_NE(GetFileAttributesW(File().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

class ListFilesOnWindows : public test::ScratchFolder {};

TEST_F(ListFilesOnWindows, SavedLinesLoadAgainAsTheyWere) {
  const PoseLines lines = {"664, 1428, 1414, 1407, 2070, 2178,", "", "\xC1\xE5\xE4\xF0\xEE"};
  const std::filesystem::path path = folder() / L"\u043f\u043e\u0437\u044b.txt";
  SaveListFile(path, lines);
  EXPECT_EQ(ReadBytes(path), std::string(lines[0]) + "\r\n\r\n" + std::string(lines[2]) + "\r\n");
  EXPECT_EQ(LoadListFile(path), lines);
  SaveListFile(path, {});
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(EntryCount(), 1U);
}

// The rename is the last step to fail; what it leaves must be what was there.
TEST_F(ListFilesOnWindows, AFailedReplaceLeavesNoNewFileBehind) {
  const std::filesystem::path path = folder() / "TMP";
  ASSERT_TRUE(std::filesystem::create_directory(path));
  std::string message;
  try {
    SaveListFile(path, {"new"});
  } catch (const Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message.rfind("Cannot create file \"" + path.string() + "\". ", 0), 0U) << message;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(EntryCount(), 1U) << "the new file was not removed";
}

struct MessageCase {
  const char* name;
  bool save;
  std::filesystem::path where;  // below the scratch folder
  const char* verb;
  DWORD code;
};

class ListFileMessage : public test::ScratchFolder,
                        public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ListFileMessage, NamesThePathAndTheSystemsReason) {
  const MessageCase& row = GetParam();
  const std::filesystem::path path = folder() / row.where;
  std::string message;
  try {
    if (row.save) {
      SaveListFile(path, {"x"});
    } else {
      LoadListFile(path);
    }
  } catch (const Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, std::string(row.verb) + " \"" + path.string() + "\". " +
                         FailureFromCode(static_cast<int>(row.code)).what());
}

INSTANTIATE_TEST_SUITE_P(Failures, ListFileMessage,
                         ::testing::Values(MessageCase{"MissingFile", false, "none.txt",
                                                       "Cannot open file", ERROR_FILE_NOT_FOUND},
                                           MessageCase{"MissingFolder", true, "none/list.txt",
                                                       "Cannot create file", ERROR_PATH_NOT_FOUND}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
