// check: the per-line report, the limits it measures against, and its exit status.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "store/settings_record.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

void WriteConfig(const std::filesystem::path& path, int lower, int upper) {
  TSettingsRecord record = DefaultSettings();
  record.LowerLimit = static_cast<std::uint16_t>(lower);
  record.UpperLimit = static_cast<std::uint16_t>(upper);
  const SettingsBytes bytes = EncodeSettings(record);
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

TEST(CheckCommand, ReportsEveryLineAndFailsOnLinesAReplayRefuses) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model,
             "664, 1428, 1414, 1407, 2070, 2178,\r\n"
             "1600, 1600, 3000, 9000, 1600, 399,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600\r\n"
             "1600,, 1600, 1600, 1600, 1600,\r\n");
  const CliRun run = RunCliIn(folder.Path(), {"check", model});
  EXPECT_EQ(run.status, kExitLinesFail);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            model + ":1: ok: 664 1428 1414 1407 2070 2178\n" + model +
                ":2: warning: 1600 1600 3000 9000 1600 399"
                "; joint 3 (right shin) 3000 is above the upper limit 2800 (sent as 3000)"
                "; joint 4 (left shin) 9000 is above the upper limit 2800 (sent as 3103, clamped "
                "into 400..3103 by the frame)"
                "; joint 6 (left thigh) 399 is below the lower limit 400 (sent as 400, clamped "
                "into 400..3103 by the frame)\n" +
                model +
                ":3: error: holds 5 positions; a pose needs 6 (a number counts only when a "
                "separator follows it: end the line with ','); found 1600 1600 1600 1600 1600\n" +
                model +
                ":4: error: '' is not a valid integer value (two separators in a row, or one at "
                "the start of the line)\n"
                "summary: 4 lines, 2 would be sent (1 with positions outside 400..2800), 2 would "
                "be refused; limits from default\n"
                "length: 2 poses, 1 s (500 ms for a line without a time of its own)\n");
}

// Warnings alone pass, and the limits and the default time come from whichever config.dt the
// options point at and the config.txt beside it.
TEST(CheckCommand, MeasuresAgainstTheConfigLimitsAndPassesWithWarningsOnly) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, "450, 1600, 1600, 1600, 1600, 2600,\r\n");
  const std::string config = folder / "config.dt";
  WriteConfig(config, 500, 2500);
  // The default time comes from the window's play settings beside config.dt.
  WriteBytes(folder / "config.txt", "play.interval=250\n");
  const TempFolder elsewhere;
  const std::string expected =
      model +
      ":1: warning: 450 1600 1600 1600 1600 2600; joint 1 (right thigh) 450 is below the lower "
      "limit 500 (sent as 500, clamped into 500..3203 by the frame); joint 6 (left thigh) 2600 is "
      "above the upper limit 2500 (sent as 2600)\n"
      "summary: 1 line, 1 would be sent (1 with positions outside 500..2500), 0 would be refused; "
      "limits from " +
      config +
      "\n"
      "length: 1 pose, 0.25 s (250 ms for a line without a time of its own)\n";

  const std::vector<std::vector<std::string>> ways = {{"check", model, "--config", config},
                                                      {"check", model, "--folder", folder.Path()}};
  for (const std::vector<std::string>& args : ways) {
    const CliRun run = RunCliIn(elsewhere.Path(), args);
    EXPECT_EQ(run.status, kExitOk) << args.back();
    EXPECT_EQ(run.out, expected) << args.back();
  }
  const CliRun fromProgramFolder = RunCliIn(folder.Path(), {"check", model});
  EXPECT_EQ(fromProgramFolder.out, expected);
}

// A time is shown with its line; one that cannot be read is an error although the line is still
// sent, as a replay plays it in the default time; the length counts every pose in its time.
TEST(CheckCommand, ReportsTimesAndTheMotionsLength) {
  const TempFolder folder;
  // A robot calibrated straight at 1600, so that these poses stand.
  TSettingsRecord straight = DefaultSettings();
  straight.DefaultPose = {1600, 1600, 1600, 1600, 1600, 1600};
  const SettingsBytes record = EncodeSettings(straight);
  WriteBytes(folder / "config.dt", std::string(record.begin(), record.end()));
  const std::string model = folder / "walk";
  WriteBytes(model,
             "1600, 1600, 1600, 1600, 1600, 1600, 900,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600, 0,\r\n"
             "1600, 1600, 1600, 1600, 1600, 3000, 600001,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600, fast,\r\n"
             "1600, 1600, 1600, 1600, 1600, 1600, 250\r\n"
             "1600, 1600,\r\n");
  const CliRun run = RunCliIn(folder.Path(), {"check", model});
  EXPECT_EQ(run.status, kExitLinesFail);
  const std::string all = "1600 1600 1600 1600 1600 1600";
  EXPECT_EQ(run.out,
            model + ":1: ok: " + all + " in 900 ms\n" + model + ":2: ok: " + all + "\n" + model +
                ":3: ok: " + all + " in 0 ms\n" + model +
                ":4: error: the time 600001 ms is beyond 600000 ms (played in the default time, "
                "500 ms); found 1600 1600 1600 1600 1600 3000; joint 6 (left thigh) 3000 is above "
                "the upper limit 2800 (sent as 3000); tips over: the weight is 8 mm outside the "
                "right sole\n" +
                model +
                ":5: error: the time is not a number (played in the default time, 500 ms); found " +
                all + "\n" + model +
                ":6: error: the time 250 has no comma after it (played in the default time, 500 "
                "ms); found " +
                all + "\n" + model +
                ":7: error: holds 2 positions; a pose needs 6; found 1600 1600\n"
                "summary: 7 lines, 6 would be sent (1 with positions outside 400..2800), 1 would "
                "be refused, 3 have a time that cannot be read, 1 pose tips over; limits from " +
                (folder / "config.dt").string() +
                "\n"
                "length: 6 poses, 2.9 s (500 ms for a line without a time of its own)\n");

  // A bad time alone fails the check too.
  WriteBytes(model, "1600, 1600, 1600, 1600, 1600, 1600, x,\r\n");
  EXPECT_EQ(RunCliIn(folder.Path(), {"check", model}).status, kExitLinesFail);
}

// The right knee, named "R knee" in calibration, goes at most 1000 positions a second: 100
// positions take 100 ms. The move into the first line is not judged, whatever it asks.
TEST(CheckCommand, NamesAMoveFasterThanAJointsTopSpeedAndFailsOnlyWhenStrict) {
  const TempFolder folder;
  TSettingsRecord record = DefaultSettings();
  record.DefaultPose = {1600, 1600, 1600, 1600, 1600, 1600};
  SetJointName(record.JointName[1], "R knee");
  const SettingsBytes bytes = EncodeSettings(record);
  WriteBytes(folder / "config.dt", std::string(bytes.begin(), bytes.end()));
  WriteBytes(folder / "config.txt", "robot.joint2.speed=1000\n");
  const std::string model = folder / "walk";
  WriteBytes(model,
             "1600, 1500, 1600, 1600, 1600, 1600, 10,\n"
             "1600, 1600, 1600, 1600, 1600, 1600, 100,\n"
             "1600, 1700, 1600, 1600, 1600, 1600, 20,\n");
  const CliRun run = RunCliIn(folder.Path(), {"check", model});
  EXPECT_EQ(run.status, kExitOk);
  const std::string all = "1600 1600 1600 1600 1600 1600";
  EXPECT_EQ(run.out,
            model + ":1: ok: 1600 1500 1600 1600 1600 1600 in 10 ms\n" + model + ":2: ok: " + all +
                " in 100 ms\n" + model +
                ":3: warning: 1600 1700 1600 1600 1600 1600 in 20 ms; joint 2 (R knee) needs 100 "
                "ms at its top speed, has 20 ms\n"
                "summary: 3 lines, 3 would be sent (0 with positions outside 400..2800), 0 would "
                "be refused, 1 move is faster than a joint's top speed; limits from " +
                (folder / "config.dt").string() +
                "\n"
                "length: 3 poses, 0.13 s (500 ms for a line without a time of its own)\n");

  EXPECT_EQ(RunCliIn(folder.Path(), {"check", model, "--strict"}).status, kExitLinesFail);
  // Strict passes a file without warnings.
  WriteBytes(model, "1600, 1600, 1600, 1600, 1600, 1600,\n");
  EXPECT_EQ(RunCliIn(folder.Path(), {"check", model, "--strict"}).status, kExitOk);
}

TEST(CheckCommand, RefusesConfigAndModelFilesItCannotUse) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  WriteBytes(folder / "short.dt", std::string(50, '\0'));
  // Devices and pipes are no files: /dev/zero would be read until the memory runs out, and a pipe
  // with nothing behind it gives limits of 0..0.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"check", model, "--config", folder / "short.dt"},
       "holds 50 bytes, not a whole settings record of 121"},
      {{"check", model, "--config", folder / "none.dt"}, "--config: no file"},
      {{"check", folder / "missing"}, "Cannot open file"},
      {{"check", "/dev/zero"}, "Cannot open file \"/dev/zero\". Not a regular file"},
      {{"check", folder / "pipe"}, "Not a regular file"},
      {{"check", model, "--config", "/dev/zero"}, "cannot read \"/dev/zero\": Not a regular file"},
      {{"check", model, "--config", folder / "pipe"}, "Not a regular file"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliIn(folder.Path(), c.args);
    EXPECT_EQ(run.status, kExitBadInput) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The file is only ever read.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config.dt"));
  }
}

// The lines are read one at a time from the file's bytes: a file of nothing but line ends costs
// about its size (1.4 times it, measured), where keeping every line's report cost well over a
// hundred bytes a line, a hundred times the size. The file's bytes held at once are the floor, so
// a measure that missed the run reads as a fault, not as a pass.
TEST(CheckCommand, ManyEmptyLinesCostAboutTheFilesSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer keeps freed memory for a while";
#endif
  constexpr std::size_t kLines = 8'000'000;
  constexpr long kFileKiB = kLines / 1024;
  const TempFolder folder;
  const std::string model = folder / "empty";
  WriteBytes(model, std::string(kLines, '\n'));
  const std::optional<long> grownKiB =
      PeakGrowthKiB(folder.Path(), {"check", model}, kExitLinesFail);
  ASSERT_TRUE(grownKiB);
  EXPECT_GT(*grownKiB, kFileKiB / 2) << "KiB for a file of " << kFileKiB << " KiB";
  EXPECT_LT(*grownKiB, 2 * kFileKiB) << "KiB for a file of " << kFileKiB << " KiB";
}

}  // namespace
}  // namespace tarvik::cli
