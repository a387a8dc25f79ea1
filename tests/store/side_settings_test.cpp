/*
 * Exercises a small store of key=value text, first in memory through Set, Erase, Text and Parse,
 * then on disk as config.txt in a fresh folder. Loading is expected to give empty settings when
 * there is nothing readable, whereas a store that fails must throw and leave the old file alone.
 */
#include "store/side_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch.h"

namespace tarvik {
namespace {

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
  // A key that is empty or holds a line break or an equals sign could not be read back from its
  // line, so Set ignores it. A value with a line break is ignored for the same reason.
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

TEST(SideSettings, ParseTakesWhatMakesSenseAndKeepsUnknownKeys) {
  // The first equals sign splits a line, so later.key gets a=b. A lone carriage return also ends a
  // line, and of the two port lines the last one wins.
  const SideSettings settings = SideSettings::Parse(
      "no equals sign\nport=COM12\rlater.key=a=b\r\n=empty key\n\nport=ttyUSB7");
  EXPECT_EQ(settings.Get("port"), "ttyUSB7");
  EXPECT_EQ(settings.Get("later.key"), "a=b");
  EXPECT_EQ(settings.Text(), "later.key=a=b\r\nport=ttyUSB7\r\n");
}

TEST_F(SideSettingsFile, StoredFileLoadsBack) {
  SideSettings settings;
  settings.Set("port", "/dev/ttyUSB0");
  StoreSideSettings(folder(), settings);
  EXPECT_EQ(ReadBytes(File()), "port=/dev/ttyUSB0\r\n");
  EXPECT_EQ(LoadSideSettings(folder()), settings);
}

TEST_F(SideSettingsFile, MissingOrUnreadableFileGivesNothingAndNoError) {
  EXPECT_EQ(LoadSideSettings(folder()), SideSettings{});
  // A folder of the same name makes the path exist without being readable as a file.
  std::filesystem::create_directory(File());
  EXPECT_EQ(LoadSideSettings(folder()), SideSettings{});
}

TEST_F(SideSettingsFile, RefusedStoreRaisesTheInOutTextAndKeepsTheOldFile) {
  WriteBytes(File(), "port=old\r\n");
  // Placed after the old file is written, because the folder takes no new entries while this
  // object lives.
  const WriteProtected guard(folder());
  SideSettings settings;
  settings.Set("port", "new");
  EXPECT_THROW(StoreSideSettings(folder(), settings), Error);
  EXPECT_EQ(ReadBytes(File()), "port=old\r\n");
}

}  // namespace
}  // namespace tarvik
