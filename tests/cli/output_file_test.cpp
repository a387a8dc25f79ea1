// tarvik-cli export with the streams a shell gives it: an -o that is its own standard output is
// written as the stream, and an -o that is the file standard input reads is refused.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr const char* kModel =
    "1600, 1700, 1600, 1600, 1600, 1600,\r\n400, 2800, 1600, 1600, 1600, 1600,\r\n";

// Runs `script` in `folder` with the shell, "CLI" standing for the program; its exit status.
int RunShell(const TempFolder& folder, std::string script) {
  for (std::size_t at = 0; (at = script.find("CLI", at)) != std::string::npos;) {
    script.replace(at, 3, TARVIK_CLI_PATH);
  }
  const std::string command = "cd '" + folder.Path().string() + "' && " + script;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the tests run on one thread
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct StdoutCase {
  const char* name;
  const char* script;  // writes out.txt, which already holds "log\n"
  const char* before;  // what the shell writes ahead of the export
  const char* after;   // and behind it
};

class OutputIsStandardOutput : public ::testing::TestWithParam<StdoutCase> {};

TEST_P(OutputIsStandardOutput, IsWrittenAsTheStreamAndKeepsWhatSurroundsIt) {
  const StdoutCase& c = GetParam();
  const TempFolder folder;
  WriteBytes(folder / "m.txt", kModel);
  WriteBytes(folder / "out.txt", "log\n");
  const CliRun csv =
      RunCliIn(folder.Path(), {"export", (folder / "m.txt").string(), "--format", "csv"});
  ASSERT_EQ(csv.status, kExitOk) << csv.err;

  EXPECT_EQ(RunShell(folder, c.script), kExitOk);

  EXPECT_EQ(ReadBytes(folder / "out.txt"), std::string(c.before) + csv.out + c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, OutputIsStandardOutput,
    ::testing::Values(
        StdoutCase{"DevStdoutBetweenAHeaderAndAFooter",
                   "{ echo header; CLI export m.txt --format csv -o /dev/stdout; echo footer; } "
                   "> out.txt",
                   "header\n", "footer\n"},
        StdoutCase{"ProcSelfFdAppendedToALog",
                   "CLI export m.txt --format csv -o /proc/self/fd/1 >> out.txt", "log\n", ""},
        StdoutCase{"TheLogsOwnNameAppendedTo",
                   "CLI export m.txt --format csv -o out.txt >> out.txt", "log\n", ""},
        StdoutCase{"ThroughAPipe", "CLI export m.txt --format csv -o /dev/stdout | cat >> out.txt",
                   "log\n", ""}),
    RowName{});

TEST(OutputIsStandardInput, IsRefusedAndTheModelKept) {
  const TempFolder folder;
  WriteBytes(folder / "m.txt", kModel);

  EXPECT_EQ(RunShell(folder, "CLI export - --format csv -o m.txt < m.txt 2> err.txt"),
            kExitBadInput);

  EXPECT_EQ(ReadBytes(folder / "m.txt"), kModel);
  EXPECT_EQ(ReadBytes(folder / "err.txt"),
            "tarvik-cli: -o 'm.txt' is the file standard input reads; nothing written\n");
}

// A file that is there, in a folder that takes no new one (/proc), is not said to be missing.
TEST(OutputInAFolderThatTakesNoNewFile, SaysSoAndNotThatTheFileIsMissing) {
  const TempFolder folder;
  WriteBytes(folder / "m.txt", kModel);
  const CliRun run = RunCliIn(folder.Path(), {"plot", folder / "m.txt", "-o", "/proc/version"});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_EQ(run.err,
            "tarvik-cli: cannot write '/proc/version': no new file can be made in its folder "
            "'/proc' to replace it (No such file or directory)\n");
}

}  // namespace
}  // namespace tarvik::cli
