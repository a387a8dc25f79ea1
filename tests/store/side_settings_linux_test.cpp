#include "store/side_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::ReadBytes;
using test::WriteBytes;
using test::WriteProtected;

class SideSettingsFile : public test::ScratchFolder {
 protected:
  [[nodiscard]] std::filesystem::path File() const { return folder() / "config.txt"; }
};

TEST(SideSettings, TextKeepsEveryKeyItCanHoldAndReadsBack) {
  SideSettings settings;
  settings.Set("port", "/dev/serial/by-id/usb-FTDI_FT232R-if00 (x)=y");
  settings.Set("speed", "250000");
  settings.Set("port", R"(\\.\COM10)");
  settings.Set("bad\nkey", "1");
  settings.Set("bad=key", "1");
  settings.Set("", "1");
  settings.Set("dropped", "two\r\nlines");
  settings.Set("gone", "1");
  settings.Erase("gone");
  EXPECT_EQ(settings.Text(), R"(port=\\.\COM10)"
                             "\r\nspeed=250000\r\n");
  EXPECT_EQ(SideSettings::Parse(settings.Text()), settings);
  EXPECT_EQ(settings.Get("speed"), "250000");
  EXPECT_EQ(settings.Get("dropped"), std::nullopt);
}

// Every line the program does not own stays as it was, where it was: a comment, a blank line, a
// key it does not know, a line it cannot read, each with its own line end.
TEST(SideSettings, KeepsEveryOtherLineInItsPlace) {
  const std::string text =
      "# my port\nno equals sign\nport=COM12\rlater.key=a=b\r\n=empty key\n\nport=ttyUSB7";
  SideSettings settings = SideSettings::Parse(text);
  EXPECT_EQ(settings.Text(), text);
  EXPECT_EQ(settings.Get("port"), "ttyUSB7");
  EXPECT_EQ(settings.Get("later.key"), "a=b");

  settings.Set("port", "/dev/ttyUSB0");
  settings.Set("later.key", "c");
  settings.Set("play.loop", "1");
  EXPECT_EQ(settings.Text(),
            "# my port\nno equals sign\nport=COM12\rlater.key=c\r\n=empty key\n\n"
            "port=/dev/ttyUSB0\r\nplay.loop=1\r\n");
  settings.Erase("port");
  EXPECT_EQ(settings.Text(),
            "# my port\nno equals sign\nlater.key=c\r\n=empty key\n\nplay.loop=1\r\n");
}

TEST_F(SideSettingsFile, StoredFileLoadsBack) {
  SideSettings settings;
  settings.Set("port", "/dev/ttyUSB0");
  StoreSideSettings(folder(), settings);
  EXPECT_EQ(ReadBytes(File()), "port=/dev/ttyUSB0\r\n");
  EXPECT_EQ(LoadSideSettings(folder()), settings);
}

TEST_F(SideSettingsFile, AMissingFileGivesNothingAndNoRefusal) {
  EXPECT_EQ(LoadSideSettings(folder()), SideSettings{});
}

// Read whole up to its limit, a key far into the file included.
TEST_F(SideSettingsFile, AKeyDeepInALongFileIsRead) {
  const std::string comments(kMaxSideSettingsBytes - 100, '#');
  WriteBytes(File(), comments + "\nplay.steps=7\n");
  const SideSettings settings = LoadSideSettings(folder());
  EXPECT_EQ(settings.Refusal(), "");
  EXPECT_EQ(settings.Get("play.steps"), "7");
}

struct RefusedCase {
  const char* name;
  bool folder;  // else a file one byte beyond the limit
  const char* reason;
};

class RefusedSideFile : public SideSettingsFile,
                        public ::testing::WithParamInterface<RefusedCase> {};

// A file that cannot be read is said to be so and never stored over, so nothing in it is lost.
TEST_P(RefusedSideFile, IsNamedAndLeftAsItIs) {
  const RefusedCase& c = GetParam();
  const std::string big = std::string(kMaxSideSettingsBytes, '#') + "\nport=/dev/ttyUSB3\n";
  if (c.folder) {
    std::filesystem::create_directory(File());
  } else {
    WriteBytes(File(), big);
  }
  SideSettings settings = LoadSideSettings(folder());
  EXPECT_EQ(settings.Refusal(), std::string(c.reason) + "\n" + File().string());
  EXPECT_EQ(settings.Get("port"), std::nullopt);

  settings.Set("port", "new");
  StoreSideSettings(folder(), settings);
  if (c.folder) {
    EXPECT_TRUE(std::filesystem::is_directory(File()));
  } else {
    EXPECT_EQ(ReadBytes(File()), big);
  }
}

INSTANTIATE_TEST_SUITE_P(File, RefusedSideFile,
                         ::testing::Values(RefusedCase{"BeyondTheLimit", false,
                                                       "File too large (over 1 MiB)"},
                                           RefusedCase{"AFolder", true, "File access denied"}),
                         test::RowName());

TEST_F(SideSettingsFile, RefusedStoreRaisesTheInOutTextAndKeepsTheOldFile) {
  WriteBytes(File(), "port=old\r\n");
  const WriteProtected guard(folder());
  SideSettings settings;
  settings.Set("port", "new");
  EXPECT_THROW(StoreSideSettings(folder(), settings), Error);
  EXPECT_EQ(ReadBytes(File()), "port=old\r\n");
}

}  // namespace
}  // namespace tarvik
