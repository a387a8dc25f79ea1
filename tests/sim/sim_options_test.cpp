#include "sim/sim_options.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "store/settings_record.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace tarvik::sim {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::TempFolder;

// A settings file whose LowerLimit is `lowerLimit`, cut or padded to `size` bytes.
std::string SettingsFileBytes(int lowerLimit, std::size_t size) {
  // Only LowerLimit differs from the defaults, so a base read from the file can be traced to that
  // field. It has 16 bits, so lowerLimit must lie within 0 to 65535.
  TSettingsRecord record = DefaultSettings();
  record.LowerLimit = static_cast<std::uint16_t>(lowerLimit);
  const SettingsBytes bytes = EncodeSettings(record);
  std::string text(bytes.begin(), bytes.end());
  // Padding with 'x' rather than zero makes bytes past the record show up if they were ever taken
  // for settings.
  text.resize(size, 'x');
  return text;
}

struct BaseCase {
  const char* name;
  std::optional<int> option;
  // No value means that no file is created; an empty string means a file of zero bytes, which has
  // a different outcome.
  std::optional<std::string> configFile;
  int base;
  bool fromFile;
  bool warns;
  // Rows are shown by name in test listings.
};

class BaseChoiceTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseChoiceTest, MatchesWhatTheControllerEncodesWith) {
  const BaseCase& c = GetParam();
  const TempFolder folder;
  const std::filesystem::path file = folder.Path() / "config.dt";
  if (c.configFile) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before ChooseBase opens it.
    std::ofstream(file, std::ios::binary) << *c.configFile;
  }
  const BaseChoice choice = ChooseBase(c.option, folder.Path());
  EXPECT_EQ(choice.base, c.base);
  // source holds the file's path only when the base was taken from the file, including a short one
  // that gave zero.
  EXPECT_EQ(choice.source == file.string(), c.fromFile) << choice.source;
  EXPECT_EQ(!choice.warning.empty(), c.warns) << choice.warning;
  // Only ever read: not created when missing, not rewritten when short.
  EXPECT_EQ(std::filesystem::exists(file), c.configFile.has_value());
  if (c.configFile) {
    // An unchanged size shows that a short file was not filled up to a whole record.
    EXPECT_EQ(std::filesystem::file_size(file), c.configFile->size());
  }
}

// The two short files bracket the limit: 50 bytes still give 600 while 48 give 0, so the field
// takes up bytes 48 and 49. A file of 121 bytes or more gives no warning, and what follows the
// record is ignored.
INSTANTIATE_TEST_SUITE_P(
    Options, BaseChoiceTest,
    ::testing::Values(
        BaseCase{"NoFile", std::nullopt, std::nullopt, 400, false, false},
        BaseCase{"OptionWithoutFile", 300, std::nullopt, 300, false, false},
        BaseCase{"OptionBeatsFile", 300, SettingsFileBytes(500, 121), 300, false, false},
        BaseCase{"File", std::nullopt, SettingsFileBytes(500, 121), 500, true, false},
        BaseCase{"LongerFile", std::nullopt, SettingsFileBytes(1234, 200), 1234, true, false},
        // Short files: the controller keeps the bytes it read and zero in the rest.
        BaseCase{"ShortFileWithLimit", std::nullopt, SettingsFileBytes(600, 50), 600, true, true},
        BaseCase{"ShortFileWithoutLimit", std::nullopt, SettingsFileBytes(600, 48), 0, true, true},
        BaseCase{"EmptyFile", std::nullopt, std::string(), 0, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

struct SpecialConfig {
  const char* name;
  const char* linkTo;  // nothing: a pipe nobody writes to
};

class BaseFromSpecialConfig : public ::testing::TestWithParam<SpecialConfig> {};

// A pipe would hold up the start until someone wrote to it, and /dev/zero would give base 0 as
// if it were a record: neither is read, the choice says why, and the base is what the controller
// works with after it refused the file, zero.
TEST_P(BaseFromSpecialConfig, IsNotReadAndSaysWhy) {
  const TempFolder folder;
  const std::filesystem::path file = folder.Path() / "config.dt";
  if (GetParam().linkTo == nullptr) {
    // Nobody opens the other end, so a plain blocking open for reading would never return and the
    // test would hang.
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  } else {
    std::filesystem::create_symlink(GetParam().linkTo, file);
  }
  const BaseChoice choice = ChooseBase(std::nullopt, folder.Path());
  EXPECT_EQ(choice.base, 0);
  // The message names config.dt itself, also where it is a link to a device.
  EXPECT_EQ(choice.warning, file.string() +
                                " cannot be read (Not a regular file); its settings read as zero, "
                                "as the controller reads them");
}

INSTANTIATE_TEST_SUITE_P(Options, BaseFromSpecialConfig,
                         ::testing::Values(SpecialConfig{"Pipe", nullptr},
                                           SpecialConfig{"LinkToZeros", "/dev/zero"},
                                           SpecialConfig{"LinkToRandom", "/dev/urandom"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The labels take the names calibration gave; a missing or short record names none.
TEST(JointNames, ComeFromAWholeRecordOnly) {
  const TempFolder folder;
  const std::filesystem::path file = folder.Path() / "config.dt";
  EXPECT_EQ(JointNamesIn(folder.Path()), (std::array<std::optional<std::string>, 6>{}));
  TSettingsRecord settings = DefaultSettings();
  // Entry 1 is the second joint. The name goes in as single bytes and is expected back as Unicode
  // text: byte 0xCA returns as U+041A.
  SetJointName(settings.JointName[1], "\xCA\xEE\xEB\xE5\xED\xEE R");
  const SettingsBytes bytes = EncodeSettings(settings);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The four entries not listed are empty optionals, so joints that still have their default name
  // must give none.
  EXPECT_EQ(JointNamesIn(folder.Path()),
            (std::array<std::optional<std::string>, 6>{std::nullopt,
                                                       "\u041a\u043e\u043b\u0435\u043d\u043e R"}));
  // Cuts the record short. Unlike the base, which is still taken from a short file, names are then
  // dropped altogether.
  std::filesystem::resize_file(file, 100);
  EXPECT_EQ(JointNamesIn(folder.Path()), (std::array<std::optional<std::string>, 6>{}));
}

// The controller's body: straight at the record's default pose (a new record's without one), and
// built as config.txt says.
TEST(RobotBody, IsTheControllersOfTheFolder) {
  const TempFolder folder;
  EXPECT_EQ(RobotBodyIn(folder.Path()).joints[0].straight, DefaultSettings().DefaultPose[0]);
  TSettingsRecord settings = DefaultSettings();
  settings.DefaultPose = {1000, 1100, 1200, 1300, 1400, 1500};
  const SettingsBytes bytes = EncodeSettings(settings);
  std::ofstream(folder.Path() / "config.dt", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ofstream(folder.Path() / "config.txt") << "robot.joint2.sign=-1\nrobot.thigh=70\n";
  const RobotBody body = RobotBodyIn(folder.Path());
  for (std::size_t k = 0; k < body.joints.size(); ++k) {
    EXPECT_EQ(body.joints.at(k).straight, settings.DefaultPose.at(k));
  }
  EXPECT_EQ(body.joints[1].sign, -1);
  EXPECT_EQ(body.thighMm, 70);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
  // A value may follow "=" or be the next argument; port and base use the first form, folder the
  // second.
  const SimOptions options =
      ParseSimOptions({"--port=ttyV0", "--folder", "/tmp/x", "--base=0", "--headless"});
  EXPECT_EQ(options.port, "ttyV0");
  EXPECT_EQ(options.folder, std::filesystem::path("/tmp/x"));
  // Zero is a base that was given, not a missing one: this comparison fails if the optional is
  // empty.
  EXPECT_EQ(options.base, 0);
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.help);

  const SimOptions defaults = ParseSimOptions({});
  EXPECT_EQ(defaults.port, "COM3");
  EXPECT_FALSE(defaults.folder.has_value());
  // The parser leaves the base unset rather than filling in 400, so that ChooseBase can tell "not
  // given" and turn to the file.
  EXPECT_FALSE(defaults.base.has_value());
  EXPECT_FALSE(defaults.headless);
}

struct BadLine {
  const char* name;
  std::vector<std::string> args;
  // Rows are shown by name in test listings.
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefused) { EXPECT_THROW(ParseSimOptions(GetParam().args), Error); }

// "4OO" is a 4 and two letters O, which a parser that stops at the first non-digit would take for
// 4. 65536 is the first number past 16 bits. The port becomes the name of a link in the folder, so
// "../COM3" and ".." would lead out of it.
INSTANTIATE_TEST_SUITE_P(Options, BadCommandLine,
                         ::testing::Values(BadLine{"UnknownOption", {"--frobnicate"}},
                                           BadLine{"PortWithoutValue", {"--port"}},
                                           BadLine{"PortWithPath", {"--port", "../COM3"}},
                                           BadLine{"PortDotDot", {"--port", ".."}},
                                           BadLine{"EmptyPort", {"--port="}},
                                           BadLine{"BaseNotANumber", {"--base", "4OO"}},
                                           BadLine{"BaseNegative", {"--base", "-1"}},
                                           BadLine{"BaseBeyondSixteenBits", {"--base", "65536"}},
                                           BadLine{"EmptyFolder", {"--folder="}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik::sim
