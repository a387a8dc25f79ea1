// tarvik.exe answers --version and --help as tarvik does on Linux, before any window: here with
// its standard output in a file, as a script or a pipe has it.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/version.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// Each row runs the program once as a child process: its argument completes the command line, and
// the text the child wrote has only to begin with the expected string, so a row may give the full
// first line or just its opening words.
struct AnswerCase {
  const char* name;
  const wchar_t* argument;
  std::string startsWith;
};

class ProgramAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProgramAnswers, OnStandardOutputWithoutAWindow) {
  const fs::path out = fs::temp_directory_path() /
                       ("tarvik-answer-" + std::to_string(GetCurrentProcessId()) + ".txt");
  // TRUE here makes the handle inheritable; the child gets it only because CreateProcessW below is
  // also told to inherit handles.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The quotes keep a path with spaces in one piece. CreateProcessW may write into its command
  // line, so this string cannot be const.
  std::wstring command =
      L"\"" + fs::path(TARVIK_TARVIK_EXE).wstring() + L"\" " + GetParam().argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = file;
  startup.hStdError = file;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  // The child holds its own inherited handle, so this one is closed before the assertion, which
  // would leave the test at once.
  CloseHandle(file);
  ASSERT_TRUE(started);
  // A window would keep it running: it has to end by itself.
  const DWORD ended = WaitForSingleObject(process.hProcess, 20'000);
  // Starts as a failure, so an exit code that cannot be read does not pass as 0.
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  // After 20 seconds the child is ended by force; the timeout is asserted only once the handles
  // are closed and the file is removed.
  if (ended != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 255);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Binary mode keeps the "\r\n" that the expected strings contain.
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fs::remove(out);
  ASSERT_EQ(ended, WAIT_OBJECT_0);
  EXPECT_EQ(status, 0U);
  EXPECT_TRUE(text.starts_with(GetParam().startsWith)) << text;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ProgramAnswers,
                         ::testing::Values(AnswerCase{"Version", L"--version",
                                                      "tarvik " + std::string(kVersion) + "\r\n"},
                                           AnswerCase{"Help", L"--help", "Usage: tarvik [-k]\r\n"},
                                           AnswerCase{"HelpAfterCalibrationSwitch", L"-k --help",
                                                      "Usage: tarvik"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
