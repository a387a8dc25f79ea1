// The command line: help, usage errors, and ports that cannot be opened, all before any frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// Runs the command line in a fresh temporary folder and checks its exit status and the text on its
// two output streams. The three groups end differently: help gives kExitOk and text on standard
// output, a misuse gives kExitBadInput and a reason on standard error, and a port that cannot be
// opened gives kExitPortFailed. The last two are tables of rows run through one test body each, so
// a new case is normally a new row. Messages are sought as substrings, which lets a row quote just
// the part that matters to it.
TEST(Help, EachCommandHasItsOwnAndAllListTheExitStatuses) {
  const TempFolder folder;
  const std::vector<std::vector<std::string>> asks = {
      {"help"},        {"--help"},          {"help", "play"},     {"play", "--help"},
      {"check", "-h"}, {"frame", "--help"}, {"decode", "--help"}, {"export", "--help"}};
  for (const std::vector<std::string>& args : asks) {
    const CliRun run = RunCliIn(folder.Path(), args);
    EXPECT_EQ(run.status, kExitOk) << args.back();
    EXPECT_NE(run.out.find("Usage: tarvik-cli"), std::string::npos) << args.back();
    // This one line stands for the whole list of statuses. 130 follows the shell's custom of 128
    // plus the signal's number, and SIGINT is 2.
    EXPECT_NE(run.out.find("130  stopped by SIGINT"), std::string::npos) << args.back();
  }
  // The strings sought in the loop are common to all the help texts; an option of play shows that
  // its help is its own.
  EXPECT_NE(RunCliIn(folder.Path(), {"play", "--help"}).out.find("--steps N"), std::string::npos);
}

// One wrong command line: the arguments without the program's name, and a part of the message that
// must appear on standard error.
struct Misuse {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class UsageErrors : public ::testing::TestWithParam<Misuse> {};

TEST_P(UsageErrors, AreRefusedWithTheReasonAndNothingOnStandardOutput) {
  const TempFolder folder;
  // The test writes no file, so "walk" and port "P" in the rows are mere words. The rows expect a
  // complaint about the arguments, which must therefore come before one about an absent model or
  // port.
  const CliRun run = RunCliIn(folder.Path(), GetParam().args);
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Each row should hold one mistake, or the message could be about another. The row for '--speed'
// gives frame its six positions first, so the option alone is wrong. Limits are tried one step
// outside: base 65536 against 0..65535, interval 600001 against 0..600000, and 0 for --fps, whose
// range starts at 1. Where two options exclude each other, both have values that are valid alone.
INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    ::testing::Values(
        Misuse{"NoCommand", {}, "Usage: tarvik-cli COMMAND"},
        Misuse{"UnknownCommand", {"fly"}, "no command 'fly'"},
        Misuse{"HelpForUnknownCommand", {"help", "fly"}, "no command 'fly'"},
        Misuse{"UnknownOption",
               {"frame", "1", "2", "3", "4", "5", "6", "--speed", "9600"},
               "unknown option '--speed'\nTry 'tarvik-cli frame --help'."},
        Misuse{"MissingValue", {"decode", "AAAAAAAAAAAA@", "--base"}, "'--base' needs a value"},
        Misuse{"OptionTwice",
               {"decode", "AAAAAAAAAAAA@", "--base", "1", "--base", "2"},
               "'--base' given twice"},
        Misuse{"TooFewPositions", {"frame", "1", "2", "3"}, "missing positions"},
        Misuse{"TooManyPositions",
               {"frame", "1", "2", "3", "4", "5", "6", "7"},
               "unexpected argument '7'"},
        Misuse{"PositionNotANumber",
               {"frame", "1", "2", "x", "4", "5", "6"},
               "position 3: 'x' is not a valid integer value"},
        Misuse{"BaseTooHigh",
               {"frame", "1", "2", "3", "4", "5", "6", "--base", "65536"},
               "--base: 65536 is outside 0..65535"},
        Misuse{"NoSuchFolder",
               {"decode", "AAAAAAAAAAAA@", "--folder", "/no/such/folder"},
               "--folder: no folder '/no/such/folder'"},
        Misuse{"PlayWithoutPort", {"play", "walk"}, "missing --port NAME"},
        Misuse{"PlayWithoutFile", {"play", "--port", "P"}, "missing model FILE"},
        Misuse{"IntervalAndFps",
               {"play", "walk", "--port", "P", "--interval", "10", "--fps", "5"},
               "--interval or --fps, not both"},
        Misuse{"FpsZero",
               {"play", "walk", "--port", "P", "--fps", "0"},
               "--fps: 0 is outside 1..1000"},
        Misuse{"NegativeInterval",
               {"play", "walk", "--port", "P", "--interval", "-1"},
               "--interval: -1 is outside"},
        Misuse{"IntervalBeyondALinesTime",
               {"play", "walk", "--port", "P", "--interval", "600001"},
               "--interval: 600001 is outside 0..600000"},
        Misuse{"StepsAndInBetween",
               {"play", "walk", "--port", "P", "--steps", "2", "--in-between", "on"},
               "--steps or --in-between, not both"},
        Misuse{"InBetweenWord",
               {"play", "walk", "--port", "P", "--in-between", "yes"},
               "--in-between: 'yes' is neither on nor off"},
        Misuse{"UnknownEasing",
               {"play", "walk", "--port", "P", "--easing", "bounce"},
               "--easing: 'bounce' is not one of linear, ease-in-out"},
        Misuse{"LoopZero", {"play", "walk", "--port", "P", "--loop", "0"}, "--loop: 0 is outside"},
        Misuse{"LoopWord",
               {"play", "walk", "--port", "P", "--loop", "always"},
               "--loop: 'always' is not a valid integer value"},
        Misuse{"SpeedNotANumber",
               {"play", "walk", "--port", "P", "--speed", "fast"},
               "--speed: 'fast' is not a valid integer value"},
        Misuse{"CheckConfigAndFolder",
               {"check", "walk", "--config", "c.dt", "--folder", "."},
               "--config or --folder, not both"},
        Misuse{"ExportWithoutFormat", {"export", "walk"}, "missing --format"},
        Misuse{"ExportUnknownFormat",
               {"export", "walk", "--format", "xml"},
               "'xml' is not one of c-header, c-player, csv, json"}),
    RowName());

// A port name and why opening it must fail. The word FOLDER in a reason stands for the temporary
// folder, whose path is not known until the test runs.
struct PortCase {
  const char* name;
  const char* port;
  const char* reason;  // after "cannot open port '<port>': "
};

class UnopenablePort : public ::testing::TestWithParam<PortCase> {};

TEST_P(UnopenablePort, NamesThePortAndWhy) {
  const TempFolder folder;
  // A readable model of one pose, so that the port is the one thing left to fail.
  WriteBytes(folder / "walk", "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  // A bare port name is looked for in the folder first, so this file is found there and then
  // refused for what it is.
  WriteBytes(folder / "PLAIN", "a file, not a device");
  const CliRun run = RunCliIn(
      folder.Path(), {"play", folder / "walk", "--port", GetParam().port, "--interval", "10"});
  EXPECT_EQ(run.status, kExitPortFailed);
  std::string reason = GetParam().reason;
  const std::string marker = "FOLDER";
  // Turns "FOLDER/NOPORT" into the real path, such as "/tmp/x/NOPORT" for a folder /tmp/x. One
  // occurrence is replaced, and a reason without the word stays as it is.
  if (const std::size_t at = reason.find(marker); at != std::string::npos) {
    reason.replace(at, marker.size(), folder.Path().string());
  }
  // The message quotes the port as the user typed it, not the path it was resolved to.
  EXPECT_NE(run.err.find(std::string("cannot open port '") + GetParam().port + "': " + reason),
            std::string::npos)
      << run.err;
}

// A bare name has two places to look and its reason lists both; a path with slashes has one, so
// its reason needs no list. The last two rows exist but are no terminals: a regular file and a
// character device.
INSTANTIATE_TEST_SUITE_P(
    Cli, UnopenablePort,
    ::testing::Values(PortCase{"BareNameNowhere", "NOPORT",
                               "no such device (looked for FOLDER/NOPORT, then /dev/NOPORT)"},
                      PortCase{"PathNowhere", "/no/such/port", "no such device"},
                      PortCase{"PlainFileInTheFolder", "PLAIN", "not a terminal device"},
                      PortCase{"DeviceThatIsNoTerminal", "/dev/null", "not a terminal device"}),
    RowName());

}  // namespace
}  // namespace tarvik::cli
