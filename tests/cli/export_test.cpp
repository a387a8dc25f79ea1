// export: the exact text of each format, the C name, and what makes an export fail.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/export_format.h"
#include "store/settings_file.h"
#include "store/settings_record.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// Runs export on small model files written to a temporary folder and checks the text, the messages
// and what is left on disk. The first tests fix the formats byte for byte; later ones cover joint
// names, C names, unreadable times and lines, outputs that must be refused, and memory use. A test
// writes its model, and any settings, before the run, because the command reads them from the
// folder. A refused export must end with kExitBadInput and leave no new file and no changed one.
// The helpers that make C names and quote JSON are also called directly.
constexpr const char* kTwoPoses =
    "664, 1428, 1414, 1407, 2070, 2178,\r\n"
    "1600, 1600, 1600, 1600, 1600, 3000,\r\n";
// A time, none, and one that cannot be read, which counts as none.
constexpr const char* kTimedPoses =
    "664, 1428, 1414, 1407, 2070, 2178, 900,\r\n"
    "1600, 1600, 1600, 1600, 1600, 3000,\r\n"
    "400, 400, 400, 400, 400, 400, 9000000,\r\n";

// The word given to --format and the complete output expected for kTimedPoses. The comparison is
// for equality, so any change to an exporter's text, even in a comment of the header, must be made
// here too.
struct Golden {
  const char* name;
  const char* format;
  const char* text;
};

class ExportGolden : public ::testing::TestWithParam<Golden> {};

// The first run passes --base 400 and the second, into a file, passes no base. Both must give the
// same text, which also fixes 400 as the default base.
TEST_P(ExportGolden, WritesTheExactText) {
  const TempFolder folder;
  // The dash cannot stand in a C identifier, so the expected header uses walk_2 for its names
  // while its opening comment still quotes "walk-2.txt".
  WriteBytes(folder / "walk-2.txt", kTimedPoses);
  const CliRun run = RunCliIn(folder.Path(), {"export", folder / "walk-2.txt", "--format",
                                              GetParam().format, "--base", "400"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, GetParam().text);

  // -o gives the same bytes in the file and nothing on standard output.
  const std::string out = folder / "out";
  const CliRun toFile = RunCliIn(
      folder.Path(), {"export", folder / "walk-2.txt", "--format", GetParam().format, "-o", out});
  EXPECT_EQ(toFile.status, kExitOk) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadBytes(out), GetParam().text);
}

// A position becomes two letters. 664 is 264 above base 400, and 264 = 5 * 52 + 4 gives "FE"; 1428
// is 1028 above it, and 19 * 52 + 40 gives "To", as 40 is the lowercase letter 14 places after
// 'a'. 3000 gives 50 * 52 + 0, "yA". For a line without a usable time the header writes the
// default 500, since its array needs a number for each pose, while CSV leaves the field empty and
// JSON writes null.
INSTANTIATE_TEST_SUITE_P(
    Cli, ExportGolden,
    ::testing::Values(
        Golden{"CHeader", "c-header",
               R"(/* The poses of "walk-2.txt": positions of the joints right thigh, right knee,
   right shin, left shin, left knee and left thigh, each pose's frame for base 400,
   and the time in ms to move into each pose from the one before.
   Made by tarvik-cli export; change the model file, not this. */
#ifndef TARVIK_POSES_walk_2_H
#define TARVIK_POSES_walk_2_H

#include <stdint.h>

enum { walk_2_count = 3 };

/* The lower limit: a frame carries each position as its offset above it. */
static const uint16_t walk_2_frame_base = 400;

static const uint16_t walk_2[][6] = {
    {664, 1428, 1414, 1407, 2070, 2178}, /* line 1 */
    {1600, 1600, 1600, 1600, 1600, 3000}, /* line 2 */
    {400, 400, 400, 400, 400, 400}, /* line 3 */
};

/* 13 characters each; the string's terminating zero is not part of a frame. */
static const char* const walk_2_frames[] = {
    "FEToTaTTgGiK@", /* line 1 */
    "XEXEXEXEXEyA@", /* line 2 */
    "AAAAAAAAAAAA@", /* line 3 */
};

/* A line without a time of its own takes the default, 500 ms. */
static const uint32_t walk_2_times_ms[] = {
    900, /* line 1 */
    500, /* line 2, default */
    500, /* line 3, default */
};

/* Writes the 13-character frame of six positions into frame (no terminating zero): each
   position's offset above the frame base, clamped into 0..2703, as two letters of A..Z a..z
   (value 52 * first + second), then '@'. */
static inline void walk_2_build_frame(const uint16_t positions[6], char frame[13]) {
  int k;
  for (k = 0; k < 6; ++k) {
    long offset = (long)positions[k] - (long)walk_2_frame_base;
    int digit;
    if (offset < 0) {
      offset = 0;
    } else if (offset > 2703) {
      offset = 2703;
    }
    digit = (int)(offset / 52);
    frame[2 * k] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
    digit = (int)(offset % 52);
    frame[2 * k + 1] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
  }
  frame[12] = '@';
}

#endif /* TARVIK_POSES_walk_2_H */
)"},
        Golden{"Csv", "csv",
               "line,p1,p2,p3,p4,p5,p6,frame,time_ms\n"
               "1,664,1428,1414,1407,2070,2178,FEToTaTTgGiK@,900\n"
               "2,1600,1600,1600,1600,1600,3000,XEXEXEXEXEyA@,\n"
               "3,400,400,400,400,400,400,AAAAAAAAAAAA@,\n"},
        Golden{"Json", "json",
               "[\n"
               "  {\"line\": 1, \"positions\": [664, 1428, 1414, 1407, 2070, 2178], \"frame\": "
               "\"FEToTaTTgGiK@\", \"time_ms\": 900},\n"
               "  {\"line\": 2, \"positions\": [1600, 1600, 1600, 1600, 1600, 3000], \"frame\": "
               "\"XEXEXEXEXEyA@\", \"time_ms\": null},\n"
               "  {\"line\": 3, \"positions\": [400, 400, 400, 400, 400, 400], \"frame\": "
               "\"AAAAAAAAAAAA@\", \"time_ms\": null}\n"
               "]\n"}),
    RowName());

// Names calibration gave joints 1 ("Бедро R" in Windows-1251) and 6 (one with a comma and a
// quote) name their columns; the others keep theirs.
TEST(ExportCommand, NamedJointsNameTheirColumns) {
  const TempFolder folder;
  TSettingsRecord settings = DefaultSettings();
  SetJointName(settings.JointName[0], "\xC1\xE5\xE4\xF0\xEE R");
  // The comma and quotes need different care in each format: CSV quotes the field and doubles the
  // quotes inside, JSON puts a backslash before them, and a C comment takes them as they are.
  SetJointName(settings.JointName[5], "hip, \"L\"");
  StoreSettings(folder.Path(), settings);
  WriteBytes(folder / "walk", "664, 1428, 1414, 1407, 2070, 2178,\r\n");
  // Runs the export anew at each call. It uses EXPECT because googletest's ASSERT macros return
  // without a value, which a function returning a string cannot do.
  const auto exported = [&](const char* format) {
    const CliRun run = RunCliIn(folder.Path(), {"export", folder / "walk", "--format", format});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    return run.out;
  };
  EXPECT_EQ(exported("csv").substr(0, exported("csv").find('\n')),
            "line,\u0411\u0435\u0434\u0440\u043e R,p2,p3,p4,p5,\"hip, \"\"L\"\"\",frame,time_ms");
  // The "joints" object appears here because names are stored; the golden JSON, made without any,
  // has no such key.
  EXPECT_NE(exported("json").find("\"joints\": {\"\u0411\u0435\u0434\u0440\u043e R\": 664, \"p2\": "
                                  "1428, \"p3\": 1414, \"p4\": 1407, \"p5\": 2070, "
                                  "\"hip, \\\"L\\\"\": 2178}"),
            std::string::npos)
      << exported("json");
  EXPECT_NE(exported("c-header")
                .find("/* The joints as calibration named them: "
                      "\u0411\u0435\u0434\u0440\u043e R, p2, p3, p4, p5, "
                      "hip, \"L\". */\nstatic const uint16_t walk[][6]"),
            std::string::npos)
      << exported("c-header");
}

// A name that is another joint's column ("p2" while joint 2 has no name) gives way, so no two
// columns, and no two keys of a JSON object, are alike.
TEST(ExportCommand, ANameLikeAnotherJointsColumnGivesWay) {
  const TempFolder folder;
  TSettingsRecord settings = DefaultSettings();
  // Joint 1 asks for the column that unnamed joint 2 already has, so it falls back to its own
  // "p1". Joint 3's "knee" clashes with nothing and is kept, which shows that one clash does not
  // drop the other names.
  SetJointName(settings.JointName[0], "p2");
  SetJointName(settings.JointName[2], "knee");
  StoreSettings(folder.Path(), settings);
  WriteBytes(folder / "walk", "664, 1428, 1414, 1407, 2070, 2178,\r\n");
  const CliRun csv = RunCliIn(folder.Path(), {"export", folder / "walk", "--format", "csv"});
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "line,p1,p2,knee,p4,p5,p6,frame,time_ms");
  const CliRun json = RunCliIn(folder.Path(), {"export", folder / "walk", "--format", "json"});
  // Many JSON readers keep just one of two equal keys, so a second "p2" would lose a joint's
  // position without an error.
  EXPECT_NE(json.out.find("\"joints\": {\"p1\": 664, \"p2\": 1428, \"knee\": 1414,"),
            std::string::npos)
      << json.out;
}

// A value for --name and whether export takes it as the name of its arrays.
struct NameCase {
  const char* name;
  const char* given;
  bool accepted;
};

class ExportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportName, OnlyACIdentifierNamesTheArrays) {
  const TempFolder folder;
  WriteBytes(folder / "walk", kTwoPoses);
  const CliRun run = RunCliIn(folder.Path(), {"export", folder / "walk", "--format", "c-header",
                                              "--name", GetParam().given});
  if (GetParam().accepted) {
    EXPECT_EQ(run.status, kExitOk) << run.err;
    // The space in front makes the match start at the beginning of the identifier, so a longer
    // name that merely ends in the given one does not pass.
    EXPECT_NE(run.out.find(std::string(" ") + GetParam().given + "[][6] = {"), std::string::npos);
  } else {
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is not a C identifier"), std::string::npos) << run.err;
  }
}

// "integer" begins with the keyword "int" and is still taken, so keywords must be compared as
// whole words. "class" is an ordinary name in C but a keyword in C++, and a header meant for both
// cannot use it. "uint16_t" would hide the type the header declares its arrays with. An empty name
// is refused rather than replaced by one made from the file.
INSTANTIATE_TEST_SUITE_P(
    Cli, ExportName,
    ::testing::Values(NameCase{"Plain", "walk", true},
                      NameCase{"UnderscoreAndDigits", "_walk_2", true},
                      NameCase{"KeywordPrefix", "integer", true}, NameCase{"Empty", "", false},
                      NameCase{"LeadingDigit", "2walk", false},
                      NameCase{"Dash", "walk-fast", false}, NameCase{"Space", "walk fast", false},
                      NameCase{"CKeyword", "int", false}, NameCase{"CppKeyword", "class", false},
                      NameCase{"TheHeadersOwnType", "uint16_t", false}),
    RowName());

// A model's file name and the C name that export makes from it when --name is not given.
struct DerivedName {
  const char* name;
  const char* file;
  const char* derived;
};

class NameFromFile : public ::testing::TestWithParam<DerivedName> {};

// Calls the helper directly, so the files need not exist. The second check holds the result to the
// same rule as a name the user types, so a new row cannot settle on a name export would refuse.
TEST_P(NameFromFile, IsAlwaysAUsableIdentifier) {
  const std::string derived = NameFromFileName(GetParam().file);
  EXPECT_EQ(derived, GetParam().derived);
  EXPECT_TRUE(IsCIdentifier(derived));
}

// The folder and the extension go first, then characters an identifier cannot hold become
// underscores: "walk fast-1.txt" gives "walk_fast_1". A result that is still no identifier, such
// as "7" or the keyword "for", gets "poses_" in front. The dot of ".hidden" is dropped and leaves
// no underscore.
INSTANTIATE_TEST_SUITE_P(Cli, NameFromFile,
                         ::testing::Values(DerivedName{"Stem", "Models/walk.txt", "walk"},
                                           DerivedName{"NoExtension", "TMP", "TMP"},
                                           DerivedName{"Punctuation", "walk fast-1.txt",
                                                       "walk_fast_1"},
                                           DerivedName{"LeadingDigit", "7.txt", "poses_7"},
                                           DerivedName{"Keyword", "for.txt", "poses_for"},
                                           DerivedName{"DotFile", ".hidden", "hidden"}),
                         RowName());

// A format and the words in parentheses that tell what it does with a line whose time cannot be
// used.
struct BadTimeCase {
  const char* name;
  const char* format;
  const char* warning;
};

class ExportBadTime : public ::testing::TestWithParam<BadTimeCase> {};

// The line is exported, and named on standard error as check names it.
TEST_P(ExportBadTime, IsNamedWithWhatBecomesOfIt) {
  const TempFolder folder;
  // 600001 is one past the limit. The first line has no time at all, which is no mistake and must
  // give no warning.
  WriteBytes(folder / "walk",
             "664, 1428, 1414, 1407, 2070, 2178,\r\n400, 400, 400, 400, 400, 400, 600001,\r\n");
  const std::string model = folder / "walk";
  const CliRun run = RunCliIn(folder.Path(), {"export", model, "--format", GetParam().format});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // Compared whole, so this is the one message. It begins with the file and line number, as
  // compilers write theirs.
  EXPECT_EQ(run.err, model + ":2: warning: the time 600001 ms is beyond 600000 ms (" +
                         GetParam().warning + ")\n");
}

// The header and the player need a time for each pose and take the default; CSV and JSON can say
// that there is none.
INSTANTIATE_TEST_SUITE_P(
    Cli, ExportBadTime,
    ::testing::Values(BadTimeCase{"Header", "c-header", "exported with the default time, 500 ms"},
                      BadTimeCase{"Player", "c-player", "exported with the default time, 500 ms"},
                      BadTimeCase{"Csv", "csv", "exported without a time"},
                      BadTimeCase{"Json", "json", "exported without a time"}),
    RowName());

// A config.txt the window refuses (here one past its limit) is named by every command that reads
// the play settings from it, rather than silently giving their defaults.
TEST(CliConfig, AConfigTxtThatCannotBeReadIsNamed) {
  const TempFolder folder;
  WriteBytes(folder / "walk", "664, 1428, 1414, 1407, 2070, 2178,\r\n");
  // The setting itself is well formed, but 2^20 filler characters after its 18 bytes make the file
  // 18 bytes larger than 1 MiB. The size alone causes the refusal, and the 250 in it must not be
  // used.
  WriteBytes(folder / "config.txt", "play.interval=250\n" + std::string(1U << 20U, '#'));
  const std::string model = folder / "walk";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", model, "--format", "csv"},
        std::vector<std::string>{"plot", model}, std::vector<std::string>{"check", model}}) {
    SCOPED_TRACE(args[0]);
    const CliRun run = RunCliIn(folder.Path(), args);
    // The message is checked in two parts because the path of the temporary folder stands between
    // them.
    EXPECT_NE(run.err.find("tarvik-cli: warning: File too large (over 1 MiB)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("config.txt; the play settings' defaults are used"), std::string::npos)
        << run.err;
  }
}

// Covers two kinds of failure: a line that cannot be read, which fails the export, and a number
// too wide for the header's type, which fails the header alone.
TEST(ExportCommand, FailsWholeOnALineThatCannotBeReadOrAValueTheTypeCannotHold) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  const std::string out = folder / "out.h";
  // The second line has three numbers but two commas; the last number, with no comma after it, is
  // not in the expected count of 2.
  WriteBytes(model, "1600, 1600, 1600, 1600, 1600, 1600,\r\n1600, 1600, 1600\r\n");
  const CliRun bad = RunCliIn(folder.Path(), {"export", model, "--format", "json", "-o", out});
  EXPECT_EQ(bad.status, kExitBadInput);
  EXPECT_NE(bad.err.find(model + ":2: holds 2 positions"), std::string::npos) << bad.err;
  // The first line was good and output is written as it is made, so a late failure must not leave
  // a file holding just the first pose.
  EXPECT_FALSE(std::filesystem::exists(out));

  // uint16_t ends at 65535, so 70000 stored in the header's array would wrap to 4464, a believable
  // but wrong position.
  WriteBytes(model, "1600, 1600, 70000, 1600, 1600, 1600,\r\n");
  const CliRun wide = RunCliIn(folder.Path(), {"export", model, "--format", "c-header", "-o", out});
  EXPECT_EQ(wide.status, kExitBadInput);
  EXPECT_NE(wide.err.find(model + ":1: position 70000 of joint 3 does not fit uint16_t"),
            std::string::npos)
      << wide.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  // CSV and JSON have no such bound, and the player plays every joint within its slider's range.
  EXPECT_EQ(RunCliIn(folder.Path(), {"export", model, "--format", "csv"}).status, kExitOk);
  const CliRun played = RunCliIn(folder.Path(), {"export", model, "--format", "c-player"});
  EXPECT_EQ(played.status, kExitOk) << played.err;
  // The player brings 70000 down to 2800, the top of that joint's range, and keeps the model's own
  // numbers in the comment beside the pose, so the change can be seen in the output.
  EXPECT_NE(played.out.find("{1600, 1600, 2800, 1600, 1600, 1600}, /* line 1: 1600 1600 70000 "
                            "1600 1600 1600 within the sliders' ranges */"),
            std::string::npos)
      << played.out;
}

// The play's flags are the player's only: the other formats would silently ignore them.
TEST(ExportCommand, TakesPlayFlagsForThePlayerOnly) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  const CliRun header =
      RunCliIn(folder.Path(), {"export", model, "--format", "c-header", "--easing", "linear"});
  EXPECT_EQ(header.status, kExitBadInput);
  EXPECT_NE(header.err.find("--easing is for --format c-player"), std::string::npos) << header.err;
  // --steps belongs to the play command, and even the player format does not take it.
  const CliRun steps =
      RunCliIn(folder.Path(), {"export", model, "--format", "c-player", "--steps", "3"});
  EXPECT_EQ(steps.status, kExitBadInput);
  // The flag is right for this format but its value is not, and the message is the one play gives
  // for the same word.
  const CliRun easing =
      RunCliIn(folder.Path(), {"export", model, "--format", "c-player", "--easing", "bounce"});
  EXPECT_EQ(easing.status, kExitBadInput);
  EXPECT_NE(easing.err.find("--easing: 'bounce' is not one of linear, ease-in-out"),
            std::string::npos)
      << easing.err;
}

// -o names the model itself, by another name or the same: refused before anything is written.
struct SelfCase {
  const char* name;
  void (*make)(const std::filesystem::path& folder);  // makes folder/"out" lead to folder/"walk"
  // The name given to -o, joined to the temporary folder's path.
  const char* out;
};

// Each row reaches the model by a different route; the body is the same for all of them.
class ExportOntoItsInput : public ::testing::TestWithParam<SelfCase> {};

TEST_P(ExportOntoItsInput, IsRefusedAndLeavesTheModel) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, kTwoPoses);
  // Comes after the model is written, since a hard link can be made only to a file that exists.
  GetParam().make(folder.Path());
  const std::string out = folder / GetParam().out;
  const CliRun run = RunCliIn(folder.Path(), {"export", model, "--format", "csv", "-o", out});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_NE(run.err.find("is the model file " + model + " itself; nothing written"),
            std::string::npos)
      << run.err;
  // Opening the output for writing would empty the model before it was read, so the refusal has to
  // come first. The bytes are compared because a status alone would not show the loss.
  EXPECT_EQ(ReadBytes(model), kTwoPoses);
}

// Comparing the two names as text would catch just the first row. "./walk" needs the path
// normalised and the symbolic link needs it resolved. A hard link is a second name with nothing to
// resolve, so it shows as the model only when the files themselves are compared.
INSTANTIATE_TEST_SUITE_P(
    Cli, ExportOntoItsInput,
    ::testing::Values(SelfCase{"SameName", [](const std::filesystem::path&) {}, "walk"},
                      SelfCase{"AnotherSpelling", [](const std::filesystem::path&) {}, "./walk"},
                      SelfCase{"ALink",
                               [](const std::filesystem::path& f) {
                                 // A relative target is resolved from the folder holding the link,
                                 // so "walk" means the model beside it.
                                 std::filesystem::create_symlink("walk", f / "out");
                               },
                               "out"},
                      SelfCase{"AHardLink",
                               [](const std::filesystem::path& f) {
                                 // Unlike the symbolic link's target, both paths here are used at
                                 // once and are therefore given in full.
                                 std::filesystem::create_hard_link(f / "walk", f / "out");
                               },
                               "out"}),
    RowName());

// Only a regular file or a new name is written; a device or a pipe stays what it was.
struct NodeCase {
  const char* name;
  const char* linkTo;  // nothing: a pipe; "@": /proc/self/fd/N of a pipe this test holds
};

// The rows put a pipe, or a link to a device or a pipe, where the output should go.
class ExportOntoANode : public ::testing::TestWithParam<NodeCase> {};

TEST_P(ExportOntoANode, IsRefusedAndLeavesTheNode) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, kTwoPoses);
  const std::filesystem::path out = folder / "out";
  // Made for each row, though just the "@" row links to it, so that the two closes at the end fit
  // all rows.
  int held[2] = {-1, -1};  // NOLINT(modernize-avoid-c-arrays): as pipe takes them
  ASSERT_EQ(pipe(held), 0);
  // The null case must be tested first, because building a std::string from a null pointer is
  // undefined.
  if (GetParam().linkTo == nullptr) {
    // A plain open of a pipe for writing waits until someone reads it. Nobody does here, so an
    // export that simply opened its output would hang instead of failing.
    ASSERT_EQ(mkfifo(out.c_str(), 0644), 0);
  } else if (std::string(GetParam().linkTo) == "@") {
    // /proc/self means the process that follows the link, so the command must have this descriptor
    // under the same number. pipe() sets no close-on-exec flag, so a child process inherits it.
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(held[1]), out);
  } else {
    std::filesystem::create_symlink(GetParam().linkTo, out);
  }
  // symlink_status looks at the link itself and not at its target. Taken before and after the run,
  // it shows whether the export put a regular file in the place of the pipe or link.
  const auto type = std::filesystem::symlink_status(out).type();
  const CliRun run = RunCliIn(folder.Path(), {"export", model, "--format", "csv", "-o", out});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_NE(run.err.find("cannot write '" + out.string() + "': Not a regular file"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(std::filesystem::symlink_status(out).type(), type);
  // The model and "out" are the two entries; a temporary file left behind by the refused export
  // would be a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            2);
  close(held[0]);
  close(held[1]);
}

// These targets are character devices and pipes. The links to them must be followed to learn that,
// as a link by itself is no reason to refuse: the next test writes through one.
INSTANTIATE_TEST_SUITE_P(Cli, ExportOntoANode,
                         ::testing::Values(NodeCase{"Pipe", nullptr},
                                           NodeCase{"LinkToNull", "/dev/null"},
                                           NodeCase{"LinkToATerminal", "/dev/tty"},
                                           NodeCase{"LinkToAnOpenPipe", "@"}),
                         RowName());

// The counterpart of the refusals above: a link leading to a new name is a valid output, and the
// file must appear where the link points.
TEST(ExportCommand, WritesThroughALinkWhichStaysALink) {
  const TempFolder folder;
  const std::string model = folder / "walk";
  WriteBytes(model, kTwoPoses);
  std::filesystem::create_directory(folder / "headers");
  // The folder exists but walk.csv does not, so the link dangles until the export creates its
  // target. Renaming a finished file onto "out" would replace the link instead.
  std::filesystem::create_symlink("headers/walk.csv", folder / "out");
  const CliRun run =
      RunCliIn(folder.Path(), {"export", model, "--format", "csv", "-o", folder / "out"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "out"));
  // rfind with position 0 can match at the very start alone, so this asks whether the file begins
  // with the CSV header.
  EXPECT_EQ(ReadBytes(folder / "headers" / "walk.csv").rfind("line,p1,", 0), 0U);
}

// The output goes to its file as it is made: the command holds about the model's bytes (1.4 times
// them, measured), where building the text whole first took six to eleven times as much. The
// model held is the floor, so a measure that missed the run reads as a fault, not as a pass.
class ExportMemory : public ::testing::TestWithParam<const char*> {};

// Measures how much the command's peak memory grows on a large model and holds it between half and
// twice the model's size.
TEST_P(ExportMemory, StaysNearTheModelsSize) {
#if defined(__SANITIZE_ADDRESS__)
  // Memory kept after being freed would count towards the peak and make the upper limit
  // meaningless.
  GTEST_SKIP() << "the sanitizer keeps freed memory for a while";
#endif
  // At about 36.5 bytes a line the model is near 10,700 KiB, large enough to stand out from what a
  // process uses anyway. The limits below are then about 5,300 and 21,400 KiB.
  constexpr int kPoses = 300000;
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  {
    // Written line by line, so that this process holds none of it when the child starts.
    std::ofstream out(model, std::ios::binary);
    for (int i = 0; i < kPoses; ++i) {
      // The first joint climbs from 400 to 2799 while the last falls from 2800 to 401, then both
      // start again, so neighbouring lines differ and the positions stay within range.
      out << 400 + i % 2400 << ", 1600, 1600, 1600, 1600, " << 2800 - i % 2400 << ",\r\n";
    }
  }
  const std::optional<long> grownKiB = PeakGrowthKiB(
      folder.Path(), {"export", model, "--format", GetParam(), "-o", folder / "out"}, kExitOk);
  // ASSERT rather than EXPECT: without a measurement the test must stop before the lines below
  // read the empty optional.
  ASSERT_TRUE(grownKiB);
  const auto modelKiB = static_cast<long>(std::filesystem::file_size(model) / 1024);
  // The lower limit guards the measurement itself: a growth near zero would otherwise pass the
  // upper limit easily.
  EXPECT_GT(*grownKiB, modelKiB / 2) << "KiB for a model of " << modelKiB << " KiB";
  // Twice the model leaves room above the measured 1.4 and still fails an export that builds its
  // whole text first, which took six times or more.
  EXPECT_LT(*grownKiB, 2 * modelKiB) << "KiB for a model of " << modelKiB << " KiB";
}

// googletest allows letters, digits and underscores in a test's name, so the dash is taken out and
// "c-header" becomes "cheader".
INSTANTIATE_TEST_SUITE_P(Format, ExportMemory, ::testing::Values("c-header", "csv", "json"),
                         [](const auto& row) {
                           std::string name = row.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(JsonQuoted, EscapesWhatJsonForbidsInAString) {
  EXPECT_EQ(JsonQuoted("XEXE@"), "\"XEXE@\"");
  // In the raw string the backslashes are literal: a quote and a backslash each come out with one
  // backslash in front, and the outer quotes are part of the result.
  EXPECT_EQ(JsonQuoted("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(JsonQuoted(std::string("\n\r\t\x01\x1f", 5)), R"("\n\r\t\u0001\u001f")");
}

}  // namespace
}  // namespace tarvik::cli
