// frame and decode: the round trip against each source of the base, and malformed frames.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "store/settings_record.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// Turns positions into a frame and back through the commands and checks the texts, the base each
// run used, and the refusal of malformed frames. The base comes from --base, else from the lower
// limit in the folder's config.dt, else from the default of 400. This helper stores such a limit
// and has to run before the command; the cast keeps 16 bits, so the limit must lie in 0..65535.
// Warnings and reasons go to standard error, which leaves standard output to the result.
void WriteConfigWithLowerLimit(const std::filesystem::path& folder, int lower) {
  TSettingsRecord record = DefaultSettings();
  record.LowerLimit = static_cast<std::uint16_t>(lower);
  const SettingsBytes bytes = EncodeSettings(record);
  WriteBytes(folder / "config.dt", std::string(bytes.begin(), bytes.end()));
}

struct RoundTrip {
  const char* name;
  std::array<const char*, 6> positions;
  std::vector<std::string> baseArgs;
  // As 0 means that no file is written, a row cannot test a stored limit of 0.
  int configLowerLimit;  // 0: no config.dt in the folder
  const char* frame;
};

class FrameRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(FrameRoundTrip, FrameAndDecodeAgree) {
  const RoundTrip& row = GetParam();
  const TempFolder folder;
  if (row.configLowerLimit != 0) {
    WriteConfigWithLowerLimit(folder.Path(), row.configLowerLimit);
  }
  std::vector<std::string> frameArgs = {"frame"};
  std::string joined;
  for (const char* position : row.positions) {
    frameArgs.emplace_back(position);
    if (!joined.empty()) {
      joined += ' ';
    }
    joined += position;
  }
  frameArgs.insert(frameArgs.end(), row.baseArgs.begin(), row.baseArgs.end());

  const CliRun framed = RunCliIn(folder.Path(), frameArgs);
  EXPECT_EQ(framed.status, kExitOk) << framed.err;
  EXPECT_EQ(framed.out, std::string(row.frame) + "\n");
  // A clamped position would put a warning here and would not decode to itself, so the rows hold
  // only positions their base can carry.
  EXPECT_EQ(framed.err, "");

  // Decodes the row's frame, not the one just printed, so a fault in one command does not hide or
  // cause a failure in the other.
  std::vector<std::string> decodeArgs = {"decode", row.frame};
  decodeArgs.insert(decodeArgs.end(), row.baseArgs.begin(), row.baseArgs.end());
  const CliRun decoded = RunCliIn(folder.Path(), decodeArgs);
  EXPECT_EQ(decoded.status, kExitOk) << decoded.err;
  EXPECT_EQ(decoded.out, joined + "\n");
}

// In DigitEdges, 451 is 51 above the base and gives Az, 452 is 52 above and gives BA, and 3103 is
// 2703 above, 51 * 52 + 51, and gives zz. HighestBase ends at 65535 + 2703 = 68238, so decoding
// must not wrap at 16 bits. In OptionBeatsConfig the stored 500 would leave 1100 and give VI, not
// XE.
INSTANTIATE_TEST_SUITE_P(
    Cli, FrameRoundTrip,
    ::testing::Values(
        RoundTrip{"DefaultPoseDefaultBase",
                  {"664", "1428", "1414", "1407", "2070", "2178"},
                  {},
                  0,
                  "FEToTaTTgGiK@"},
        RoundTrip{
            "DigitEdges", {"400", "451", "452", "3103", "401", "3052"}, {}, 0, "AAAzBAzzABzA@"},
        RoundTrip{"BaseZero",
                  {"0", "51", "52", "2703", "1", "2652"},
                  {"--base", "0"},
                  0,
                  "AAAzBAzzABzA@"},
        RoundTrip{"HighestBase",
                  {"65535", "65535", "65535", "65535", "65535", "68238"},
                  {"--base", "65535"},
                  0,
                  "AAAAAAAAAAzz@"},
        RoundTrip{"BaseFromConfig",
                  {"1700", "1700", "1700", "1700", "1700", "1700"},
                  {},
                  500,
                  "XEXEXEXEXEXE@"},
        RoundTrip{"OptionBeatsConfig",
                  {"1600", "1600", "1600", "1600", "1600", "1600"},
                  {"--base=400"},
                  500,
                  "XEXEXEXEXEXE@"}),
    RowName());

TEST(FrameCommand, ClampsPositionsTheFrameCannotCarryAndSaysSo) {
  const TempFolder folder;
  const CliRun run =
      RunCliIn(folder.Path(), {"frame", "399", "1600", "1600", "1600", "1600", "3104"});
  EXPECT_EQ(run.status, kExitOk);
  // 399 is carried as offset 0, AA, and 3104 as offset 2703, zz; each is one step outside the
  // range.
  EXPECT_EQ(run.out, "AAXEXEXEXEzz@\n");
  EXPECT_NE(run.err.find("position 1 (399) is outside 400..3103; the frame carries 400"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("position 6 (3104) is outside 400..3103; the frame carries 3103"),
            std::string::npos)
      << run.err;
}

struct Malformed {
  const char* name;
  std::string frame;
  const char* reason;
};

class MalformedFrame : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFrame, IsRefusedWithItsReason) {
  const TempFolder folder;
  const CliRun run = RunCliIn(folder.Path(), {"decode", GetParam().frame});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(std::string("malformed frame: ") + GetParam().reason), std::string::npos)
      << run.err;
}

// Length is judged first: the row with 12 characters also lacks its '@', yet the count is
// reported. Positions count from 1, and in bytes, so the two-byte letter in BeyondAscii fills
// places 9 and 10 of a 13-byte frame.
INSTANTIATE_TEST_SUITE_P(
    Cli, MalformedFrame,
    ::testing::Values(
        Malformed{"Empty", "", "a frame is 13 characters, this one has 0"},
        Malformed{"TerminatorMissing", "XEXEXEXEXEXE", "a frame is 13 characters, this one has 12"},
        Malformed{"OneTooMany", "XEXEXEXEXEXEX@", "a frame is 13 characters, this one has 14"},
        Malformed{"LetterInsteadOfTerminator", "XEXEXEXEXEXEX",
                  "a frame ends with '@', this one with 'X'"},
        Malformed{"TerminatorTooEarly", "XEXEXE@XEXEX@", "character 7 is '@', not a frame letter"},
        Malformed{"Digit", "XEXEX1XEXEXE@", "character 6 is '1', not a frame letter"},
        Malformed{"ControlByte", "XEXEXEXEXEX\n@", "character 12 is 0x0A, not a frame letter"},
        Malformed{"BeyondAscii", "XEXEXEXE\xc3\xa4XE@", "character 9 is 0xC3, not a frame letter"}),
    RowName());

}  // namespace
}  // namespace tarvik::cli
