// "-" as the model file reads standard input and "-o -" writes standard output; the version and
// the help on help.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/version.h"
#include "cli/commands.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// Runs commands inside the test process through RunCli, with a string stream as standard input,
// and judges them by exit status and the text they print. The parameterized suite runs one command
// on a file and again on the stream, then compares the two outputs. The single tests after it
// check messages, the order of reading and opening in play, and where "-o -" writes. kWalk is
// their shared input: two six-value poses with CRLF line ends.
constexpr const char* kWalk =
    "1600, 1700, 1600, 1600, 1600, 1600,\r\n400, 2800, 1600, 1600, 1600, 1600,\r\n";

// The context holds only a pointer to the local input stream, so the stream has to live until
// RunCli returns; both outputs are copied into the result before the locals go.
CliRun RunWithInput(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Context context;
  context.programFolder = folder;
  context.input = &in;
  CliRun run;
  run.status = RunCli(args, out, err, context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

struct StreamCase {
  const char* name;
  std::vector<std::string> args;  // the command, then "-" where the file's run names the file
  int status;
};

class StandardInput : public ::testing::TestWithParam<StreamCase> {};

// What a command makes of standard input is what it makes of the same text in a file, "-" standing
// for the file's name.
TEST_P(StandardInput, ReadsAsTheSameTextInAFileDoes) {
  const TempFolder folder;
  WriteBytes(folder / "walk.txt", kWalk);
  const std::vector<std::string>& fromInput = GetParam().args;
  std::vector<std::string> fromFile = fromInput;
  // Index 1 is fixed, so a row must put "-" straight after the command. A later "-", as after
  // "-o", stays in both runs.
  fromFile[1] = (folder / "walk.txt").string();
  // The file run gets an empty stream, so its poses can come only from walk.txt.
  const CliRun file = RunWithInput(folder.Path(), fromFile, "");
  const CliRun input = RunWithInput(folder.Path(), fromInput, kWalk);
  EXPECT_EQ(input.status, GetParam().status) << input.err;
  EXPECT_EQ(file.status, GetParam().status) << file.err;
  std::string expected = file.out;
  const std::string path = (folder / "walk.txt").string();
  // A line such as "<path>:1: ok" becomes "-:1: ok". The replacement is one character long, so
  // ++at resumes the search just behind it.
  for (std::size_t at = 0; (at = expected.find(path, at)) != std::string::npos; ++at) {
    expected.replace(at, path.size(), "-");
  }
  // Two empty outputs would also compare equal, so the output must hold something first.
  EXPECT_FALSE(input.out.empty());
  EXPECT_EQ(input.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, StandardInput,
    ::testing::Values(StreamCase{"Check", {"check", "-"}, kExitOk},
                      StreamCase{"ExportCsv", {"export", "-", "--format", "csv"}, kExitOk},
                      StreamCase{"Plot", {"plot", "-"}, kExitOk},
                      StreamCase{"Robot", {"robot", "-", "--line", "2"}, kExitOk},
                      StreamCase{"ExportJsonToStandardOutput",
                                 {"export", "-", "--format", "json", "-o", "-"},
                                 kExitOk}),
    RowName{});

TEST(StandardInputText, ChecksEachLineByItsNumber) {
  const TempFolder folder;
  const CliRun run = RunWithInput(folder.Path(), {"check", "-"}, "1, 2, 3,\n" + std::string(kWalk));
  EXPECT_EQ(run.status, kExitLinesFail);
  EXPECT_NE(run.out.find("-:1: error: holds 3 positions"), std::string::npos) << run.out;
  // Out of the box 1600 on every joint is no straight pose: the line is a warning, not ok.
  EXPECT_NE(run.out.find("-:2: warning: 1600 1700 1600 1600 1600 1600"), std::string::npos)
      << run.out;
}

TEST(StandardInputText, ExportsUnderADefaultNameAndSaysWhereFrom) {
  const TempFolder folder;
  const CliRun run = RunWithInput(folder.Path(), {"export", "-", "--format", "c-header"}, kWalk);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("static const uint16_t poses[][6]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("standard input"), std::string::npos) << run.out;
}

// The same port is named in both runs. With poses the command gets as far as the port and fails
// there; with empty input it ends with kExitBadInput instead, which shows that reading comes
// first.
TEST(StandardInputText, PlayReadsEveryPoseBeforeItOpensThePort) {
  const TempFolder folder;
  const CliRun poses = RunWithInput(folder.Path(), {"play", "-", "--port", "NONE"}, kWalk);
  EXPECT_EQ(poses.status, kExitPortFailed) << poses.err;
  const CliRun empty = RunWithInput(folder.Path(), {"play", "-", "--port", "NONE"}, "");
  EXPECT_EQ(empty.status, kExitBadInput);
  EXPECT_NE(empty.err.find("-: holds no poses"), std::string::npos) << empty.err;
}

TEST(StandardOutput, DashAfterOWritesNoFileCalledDash) {
  const TempFolder folder;
  WriteBytes(folder / "walk.txt", kWalk);
  const std::string file = (folder / "walk.txt").string();
  // The two runs differ only in "-o -", so equal output means that it changes nothing in what is
  // printed.
  const CliRun toOut =
      RunWithInput(folder.Path(), {"export", file, "--format", "csv", "-o", "-"}, "");
  const CliRun plain = RunWithInput(folder.Path(), {"export", file, "--format", "csv"}, "");
  ASSERT_EQ(toOut.status, kExitOk) << toOut.err;
  EXPECT_EQ(toOut.out, plain.out);
  EXPECT_FALSE(std::filesystem::exists(folder / "-"));
}

TEST(Version, IsTheProjectsOwn) {
  const TempFolder folder;
  const CliRun run = RunCliIn(folder.Path(), {"--version"});
  EXPECT_EQ(run.status, kExitOk);
  // The whole output is compared, final newline included, and the number comes from kVersion, so a
  // new version needs no edit here.
  EXPECT_EQ(run.out, "tarvik-cli " + std::string(kVersion) + "\n");
}

TEST(Help, OnHelpItself) {
  const TempFolder folder;
  const CliRun run = RunCliIn(folder.Path(), {"help", "help"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("Usage: tarvik-cli help [COMMAND]"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarvik::cli
