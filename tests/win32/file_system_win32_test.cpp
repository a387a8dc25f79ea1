/*
 * Drives the Windows file layer through files in a scratch folder: system codes turned into texts,
 * the settings record, and pose lists that are loaded, saved and replaced. Failures arrive as
 * Error exceptions, so the tests catch them and compare the message, where an empty string means
 * that nothing was thrown. After a save or a refusal, many of them count the folder's entries,
 * because a new file is written beside the target and then renamed over it, and a leftover would
 * show as one entry too many. The last groups cover what must not be replaced, such as devices,
 * and what a later save may clear away.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>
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

// One system code and the words expected for it. A shown text that starts with "I/O error" is just
// the first part: the test adds the system's own text in brackets.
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
  const std::string reason = failure.what();
  // A code without words of its own is shown with the system's text for it.
  const bool numbered = std::string_view(GetParam().shown).starts_with("I/O error");
  // For code 2 the whole text is "File not found"; for code 23 it is "I/O error 23 (" followed by
  // the reason and ")".
  EXPECT_EQ(InOutErrorText(failure),
            GetParam().shown + (numbered ? " (" + reason + ")" : std::string()));
  // Must stop the test here: back() on an empty string is undefined.
  ASSERT_FALSE(reason.empty());
  EXPECT_NE(reason.back(), '.');
  // The reason may hold bytes above 0x7F. As a signed char they would be negative and compare
  // below a space, hence the cast.
  EXPECT_GT(static_cast<unsigned char>(reason.back()), ' ');
  EXPECT_EQ(reason.find('\n'), std::string::npos);
}

// 0x2000FFFF is 536936447 in decimal. Its bit 29 marks application-defined codes, so the system
// has no message for it, yet the reason must still not be empty.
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
  // The error box's text for the settings file: the system's text, then the file on its own line.
  [[nodiscard]] std::string AboutTheFile(const std::string& text) const {
    return text + "\n" + File().string();
  }

  // Returns the error's text, or an empty string when loading succeeded. The loaded record is
  // dropped; just the outcome and the file left on disk matter to the callers. An exception of
  // another type passes through and fails the test.
  std::string LoadError() {
    TSettingsRecord settings{};
    try {
      LoadOrCreateSettings(folder(), settings);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }
  // The counterpart of LoadError for storing: it writes the default settings and reports the error
  // in the same way.
  std::string StoreError() {
    try {
      StoreSettings(folder(), DefaultSettings());
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }
};

// The folder starts without a settings file, so this load has to create one.
TEST_F(SettingsOnWindows, ANewFileHoldsTheDefaults) {
  EXPECT_EQ(LoadError(), "");
  const std::string bytes = ReadBytes(File());
  // An assertion, since the checks below read as far as offset 120 and a shorter file would put
  // them out of range.
  ASSERT_EQ(bytes.size(), kSettingsRecordSize);
  // A length byte of 7 and the seven characters of "SERVO 1" fill offsets 54 to 61; the zeros
  // checked next begin at 62. The escape ends at the S, which is no hex digit.
  EXPECT_EQ(bytes.substr(54, 8), std::string("\x07SERVO 1"));
  EXPECT_EQ(bytes.substr(62, 3), std::string(3, '\0'));
  EXPECT_EQ(bytes[120], '\x01');
  EXPECT_EQ(EntryCount(), 1U) << "the file was written beside and renamed";
}

// A file longer than the record is accepted. Storing replaces the first kSettingsRecordSize bytes
// and has to carry the remaining ones over into the new file, so the size stays 200.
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
  EXPECT_EQ(LoadError(), AboutTheFile("Read beyond end of file"));
}

// Another program writing the file, and a file marked read-only: both are refused as on POSIX,
// and a refused store leaves the file and the folder as they were.
TEST_F(SettingsOnWindows, AFileHeldByAnotherProgramIsAccessDenied) {
  WriteBytes(File(), std::string(121, '\x02'));
  // Holds the file until the end of the test, so both the load and the store below meet it open.
  const HeldOpen other(File());
  ASSERT_TRUE(other.held());
  EXPECT_EQ(LoadError(), AboutTheFile("File access denied"));
  EXPECT_EQ(StoreError(), AboutTheFile("File access denied"));
  EXPECT_EQ(EntryCount(), 1U) << "the new file was not removed";
}

TEST_F(SettingsOnWindows, AReadOnlyFileIsAccessDeniedAndKept) {
  WriteBytes(File(), std::string(121, '\x03'));
  ASSERT_NE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY), 0);
  // The attribute alone proves nothing when the account can write regardless. An open for writing
  // that succeeds shows this, and its handle is closed before the test is skipped.
  if (HANDLE probe = CreateFileW(File().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
      probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "read-only files are writable here (Wine run by root maps the attribute to "
                    "permission bits, which root passes)";
  }
  EXPECT_EQ(LoadError(), AboutTheFile("File access denied"));
  EXPECT_EQ(StoreError(), AboutTheFile("File access denied"));
  EXPECT_EQ(ReadBytes(File()), std::string(121, '\x03'));
  EXPECT_EQ(EntryCount(), 1U);
}

// A file renamed over another brings its own attributes along, so the hidden one survives only if
// the store carries it over. Just that bit is tested, as the system may set others, such as the
// archive bit.
TEST_F(SettingsOnWindows, AReplacedFileKeepsItsAttributes) {
  WriteBytes(File(), std::string(121, '\x04'));
  ASSERT_NE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
  EXPECT_EQ(StoreError(), "");
  EXPECT_NE(GetFileAttributesW(File().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

class ListFilesOnWindows : public test::ScratchFolder {};

TEST_F(ListFilesOnWindows, SavedLinesLoadAgainAsTheyWere) {
  // An empty line in the middle and bytes above 0x7F at the end: neither may be dropped or
  // converted on the way to the disk and back.
  const PoseLines lines = {"664, 1428, 1414, 1407, 2070, 2178,", "", "\xC1\xE5\xE4\xF0\xEE"};
  // A Cyrillic file name, given as wide characters so that it does not depend on the system's code
  // page.
  const std::filesystem::path path = folder() / L"\u043f\u043e\u0437\u044b.txt";
  SaveListFile(path, lines);
  // Each line gets its own CR LF, the last one too, so the empty line shows as two line ends in a
  // row.
  EXPECT_EQ(ReadBytes(path), std::string(lines[0]) + "\r\n\r\n" + std::string(lines[2]) + "\r\n");
  EXPECT_EQ(LoadListFile(path), lines);
  // An empty list gives a file of zero bytes, not one with a lone line end, and it replaces the
  // longer file completely.
  SaveListFile(path, {});
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(EntryCount(), 1U);
}

// The rename is the last step to fail; what it leaves must be what was there.
TEST_F(ListFilesOnWindows, AFailedReplaceLeavesNoNewFileBehind) {
  // A folder stands where the list should go. A file cannot be renamed over a folder, so the save
  // fails after its new file has been written.
  const std::filesystem::path path = folder() / "TMP";
  ASSERT_TRUE(std::filesystem::create_directory(path));
  std::string message;
  try {
    SaveListFile(path, {"new"});
  } catch (const Error& error) {
    message = error.what();
  }
  // rfind from position 0 tests for a prefix. The system's reason follows it and is left open
  // here.
  EXPECT_EQ(message.rfind("Cannot create file \"" + path.string() + "\". ", 0), 0U) << message;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(EntryCount(), 1U) << "the new file was not removed";
}

// One failing call: save picks SaveListFile or LoadListFile, verb is the start of the expected
// message, and code supplies its ending.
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
  // The reason is built with FailureFromCode instead of being spelled out, so the test holds
  // whatever language the system's messages are in.
  EXPECT_EQ(message, std::string(row.verb) + " \"" + path.string() + "\". " +
                         FailureFromCode(static_cast<int>(row.code)).what());
}

// A missing file in an existing folder and a missing folder give different codes, 2 and 3, and so
// different reasons.
INSTANTIATE_TEST_SUITE_P(Failures, ListFileMessage,
                         ::testing::Values(MessageCase{"MissingFile", false, "none.txt",
                                                       "Cannot open file", ERROR_FILE_NOT_FOUND},
                                           MessageCase{"MissingFolder", true, "none/list.txt",
                                                       "Cannot create file", ERROR_PATH_NOT_FOUND}),
                         test::RowName());

// --- What is read and replaced ------------------------------------------------------------------

// A device of a reserved name or a pipe is no file: never read as one, never renamed over.
struct DeviceCase {
  const char* name;
  const wchar_t* path;  // below the scratch folder, or a full path; "*" is a pipe this test makes
};
// Found by googletest through the argument's type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const DeviceCase& row, std::ostream* out) { *out << row.name; }

class NotAFileOnWindows : public test::ScratchFolder,
                          public ::testing::WithParamInterface<DeviceCase> {
 protected:
  // The base class goes first, because the path is built from its folder. The process id in the
  // pipe's name keeps test programs running at the same time apart.
  void SetUp() override {
    ScratchFolder::SetUp();
    if (std::wstring(GetParam().path) == L"*") {
      path_ = L"\\\\.\\pipe\\tarvik-test-" + std::to_wstring(GetCurrentProcessId());
      // One instance for the read, one for the save: each open takes one.
      for (HANDLE& instance : pipe_) {
        instance = CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                    PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        // A failure here skips the test body, but TearDown still runs and closes the instances
        // made so far.
        ASSERT_NE(instance, INVALID_HANDLE_VALUE);
      }
    } else {
      path_ = folder() / GetParam().path;
    }
  }
  void TearDown() override {
    for (HANDLE instance : pipe_) {
      if (instance != INVALID_HANDLE_VALUE) {
        CloseHandle(instance);
      }
    }
    ScratchFolder::TearDown();
  }

  std::filesystem::path path_;
  // Starts out invalid, which tells TearDown what to leave alone: both entries in the NUL row, or
  // those not reached when SetUp stopped early.
  std::array<HANDLE, 2> pipe_{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
};

TEST_P(NotAFileOnWindows, IsNeitherReadNorReplaced) {
  std::string message;
  try {
    LoadListFile(path_);
  } catch (const Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "Cannot open file \"" + path_.string() + "\". Not a regular file");
  // Without this, a save that throws nothing would be reported with the text of the failed load.
  message.clear();
  try {
    SaveListFile(path_, {"1,"});
  } catch (const Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "Cannot create file \"" + path_.string() + "\". Not a regular file");
  // Neither the refused save nor the load may leave anything in the folder, a temporary file
  // included.
  EXPECT_EQ(EntryCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Files, NotAFileOnWindows,
                         ::testing::Values(DeviceCase{"Null", L"NUL"},
                                           DeviceCase{"NamedPipe", L"*"}),
                         test::RowName());

class NamesOnWindows : public test::ScratchFolder,
                       public ::testing::WithParamInterface<std::size_t> {};

// The new file's name does not grow with the target's, so the longest name the folder takes works.
TEST_P(NamesOnWindows, OfAnyLengthTheFolderTakesAreReplaced) {
  // A name can have 255 characters. With 240 taken, a temporary name made by appending more than
  // 15 characters to the target's would not fit.
  const std::filesystem::path path = folder() / std::wstring(GetParam(), L'w');
  SaveListFile(path, {"1,"});
  // The first save creates the file; this second one has to replace it, which is the case under
  // test.
  SaveListFile(path, {"2,"});
  EXPECT_EQ(ReadBytes(path), "2,\r\n");
  EXPECT_EQ(EntryCount(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Files, NamesOnWindows, ::testing::Values(1U, 200U, 240U),
                         [](const auto& row) { return "Chars" + std::to_string(row.param); });

// A process of this program, held suspended so that it does nothing; ended on request.
class OtherProcess {
 public:
  OtherProcess() {
    std::wstring self(MAX_PATH, L'\0');
    // The call returns the length without the terminator, so the string is cut to the real path.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it needs a string of its own. The quotes
    // keep a path with spaces together.
    std::wstring line = L"\"" + self + L"\" --gtest_list_tests";
    started_ = CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, nullptr, &startup, &info_) != 0;
  }
  // Runs after End() as well, when terminating again has no effect. The handles stay open until
  // here, and while they do Windows does not give the process id to another process.
  ~OtherProcess() {
    if (started_) {
      TerminateProcess(info_.hProcess, 0);
      CloseHandle(info_.hThread);
      CloseHandle(info_.hProcess);
    }
  }
  // A copy would close the same handles a second time.
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  OtherProcess(OtherProcess&&) = delete;
  OtherProcess& operator=(OtherProcess&&) = delete;

  [[nodiscard]] bool started() const { return started_; }
  [[nodiscard]] DWORD id() const { return info_.dwProcessId; }
  // TerminateProcess returns before the process is gone, so the wait is needed before a test may
  // count on the writer having ended.
  void End() const {
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, INFINITE);
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// A file left in the folder before a save, and whether that save should remove it. The writer's
// state matters just for names that carry its process id.
struct LeftoverCase {
  const char* name;
  const char* pattern;  // "%" stands for the writer's number
  bool writerAlive;
  bool removed;
};
void PrintTo(const LeftoverCase& row, std::ostream* out) { *out << row.name; }

class LeftoverOnWindows : public test::ScratchFolder,
                          public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverOnWindows, IsRemovedByTheNextReplaceOnlyWhenItsWriterIsGone) {
  const LeftoverCase& row = GetParam();
  const OtherProcess writer;
  ASSERT_TRUE(writer.started());
  if (!row.writerAlive) {
    writer.End();
  }
  std::string name = row.pattern;
  if (const std::size_t at = name.find('%'); at != std::string::npos) {
    // With a process id of 4321, ".tarvik-%-0.new" becomes ".tarvik-4321-0.new". A pattern without
    // "%" is used as it stands.
    name.replace(at, 1, std::to_string(writer.id()));
  }
  WriteBytes(folder() / name, "half a list");
  // The target has an unrelated name: clearing leftovers is a side effect of saving any list in
  // the same folder.
  SaveListFile(folder() / "TMP", {"1,"});
  EXPECT_EQ(std::filesystem::exists(folder() / name), !row.removed);
  EXPECT_EQ(ReadBytes(folder() / "TMP"), "1,\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LeftoverOnWindows,
    ::testing::Values(
        LeftoverCase{"OursWriterGone", ".tarvik-%-0.new", false, true},
        LeftoverCase{"OursWriterAlive", ".tarvik-%-0.new", true, false},
        // Nothing tells an earlier version's temporary from a user's file of that name.
        LeftoverCase{"EarlierNameWriterGone", ".TMP.new-%-3", false, false},
        LeftoverCase{"AUsersFile", "walk.new", false, false}),
    test::RowName());

TEST_F(ListFilesOnWindows, AListBeyondTheLimitIsRefusedUnread) {
  const std::filesystem::path path = folder() / "TMP";
  WriteBytes(path, "");
  // One byte over the limit. Setting the length makes the file big enough without the test having
  // to write a gigabyte.
  std::filesystem::resize_file(path, kMaxFileBytes + 1);
  std::string message;
  try {
    LoadListFile(path);
  } catch (const Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "Cannot open file \"" + path.string() + "\". File too large (over 1 GiB)");
}

}  // namespace
}  // namespace tarvik
