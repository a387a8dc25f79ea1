// The port text and the speed as the user left them, through exit and start: what "config.dt" can
// hold goes into it as before, the rest into "config.txt" beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/settings_record.h"
#include "store/side_settings.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class KeptBetweenRuns : public PanelTest {
 protected:
  [[nodiscard]] fs::path ConfigPath() const { return Folder() / "config.dt"; }
  [[nodiscard]] fs::path SidePath() const { return Folder() / "config.txt"; }
  [[nodiscard]] TSettingsRecord Stored() const {
    const std::string bytes = ReadBytes(ConfigPath());
    SettingsBytes record{};
    EXPECT_EQ(bytes.size(), record.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return DecodeSettings(record);
  }
  void Store(const TSettingsRecord& settings) const {
    const SettingsBytes bytes = EncodeSettings(settings);
    WriteBytes(ConfigPath(), std::string(bytes.begin(), bytes.end()));
  }
  // A run that leaves `port` in the port field and exits; the record held port 7 before.
  void ExitWithPort(const std::string& port) {
    TSettingsRecord settings = DefaultSettings();
    settings.PortNumber = 7;
    Store(settings);
    Start();
    ASSERT_EQ(form().Link.port.Text(), "COM7");
    ASSERT_TRUE(Do([&] { form().Link.port.SetText(port); }));
    ASSERT_TRUE(Exit());
  }
  bool Exit() {
    return Do([&] { form().Press(Command::Exit); });
  }
  [[nodiscard]] std::optional<std::string> Beside(const char* key) const {
    return LoadSideSettings(Folder()).Get(key);
  }
};

struct PortCase {
  const char* name;
  const char* port;
  int stored;     // the record's PortNumber after the exit
  bool besideIt;  // the text is kept in "config.txt"
};

class PortKept : public KeptBetweenRuns, public ::testing::WithParamInterface<PortCase> {};

// The number after the first three characters is the record's; a name without one keeps the
// record's number; only "COM" without a number refuses the exit (elsewhere).
TEST_P(PortKept, ThroughExitAndStart) {
  const PortCase& c = GetParam();
  ExitWithPort(c.port);
  EXPECT_EQ(TakeErrors(), Lines{});
  EXPECT_EQ(frontEnd().exitCode, 0);
  EXPECT_EQ(Stored().PortNumber, c.stored);
  EXPECT_EQ(Beside("port").has_value(), c.besideIt);
  EXPECT_EQ(Beside("port.number").has_value(), c.besideIt);

  Restart();
  EXPECT_EQ(TakeErrors(), Lines{});
  EXPECT_EQ(form().Link.port.Text(), c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Field, PortKept,
    ::testing::Values(PortCase{"Com12", "COM12", 12, false},
                      // What the record cannot hold is kept beside it.
                      PortCase{"Com300KeepsTheLowEightBits", "COM300", 44, true},
                      PortCase{"DevicePath", "/dev/ttyUSB0", 7, true},
                      PortCase{"DevicePathById", "/dev/serial/by-id/usb-FTDI_FT232R-if00", 7, true},
                      PortCase{"BareDeviceNameNotPresent", "ttyUSB7", 7, true},
                      PortCase{"WindowsDevicePath", R"(\\.\COM10)", 7, true},
                      PortCase{"LowerCaseCom", "com4", 4, true},
                      PortCase{"OtherLettersAndANumber", "XYZ12", 12, true},
                      PortCase{"ShorterThanThePrefix", "CO", 7, true},
                      PortCase{"Empty", "", 7, true}),
    test::RowName());

struct SpeedCase {
  const char* name;
  std::function<void(SpeedBox&)> leave;
  int stored;  // the record's SpeedIndex after the exit
  int index;   // the speed box's index at the next start
  const char* text;
};

class SpeedKept : public KeptBetweenRuns, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedKept, ThroughExitAndStart) {
  const SpeedCase& c = GetParam();
  Start();
  ASSERT_TRUE(Do([&] { c.leave(form().Link.speed); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(Stored().SpeedIndex, c.stored);

  Restart();
  EXPECT_EQ(form().Link.speed.ItemIndex(), c.index);
  EXPECT_EQ(form().Link.speed.Text(), c.text);
  // Whatever was left connects as it did before the exit.
  if (c.text[0] != '\0') {
    Connect();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Box, SpeedKept,
    ::testing::Values(
        SpeedCase{"Picked", [](SpeedBox& box) { box.SetItemIndex(15); }, 15, 15, "115200"},
        // A typed entry of the list is stored as that entry, for the record's other readers.
        SpeedCase{"TypedListed", [](SpeedBox& box) { box.SetText("9600"); }, 11, 11, "9600"},
        SpeedCase{"TypedUnlisted", [](SpeedBox& box) { box.SetText("250000"); }, 255, -1,
                  "250000"}),
    test::RowName());

// With nothing to go on, a record that names no speed leaves the box empty, and Connect says why.
TEST_F(KeptBetweenRuns, AnEmptiedSpeedBoxStaysEmpty) {
  Start();
  ASSERT_TRUE(Do([&] { form().Link.speed.SetItemIndex(-1); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(Stored().SpeedIndex, 255);
  EXPECT_EQ(Beside("speed"), std::nullopt);

  Restart();
  EXPECT_EQ(form().Link.speed.ItemIndex(), -1);
  EXPECT_EQ(form().Link.speed.Text(), "");
  EXPECT_FALSE(Do([&] { form().Run(Command::Connect); }));
  EXPECT_EQ(TakeErrors(), Lines{"'' is not a valid integer value"});
}

TEST_F(KeptBetweenRuns, ARunWithNothingToKeepKeepsNoPortOrSpeedBeside) {
  Start();
  ASSERT_TRUE(Exit());
  for (const char* key : {"port", "port.number", "speed"}) {
    EXPECT_EQ(Beside(key), std::nullopt) << key;
  }
}

// A record written by another copy or another tool wins for what it holds.
TEST_F(KeptBetweenRuns, ARecordFromElsewhereWinsOverTheSideFile) {
  Start();
  ASSERT_TRUE(Do([&] {
    form().Link.port.SetText("/dev/ttyUSB0");
    form().Link.speed.SetText("250000");
  }));
  ASSERT_TRUE(Exit());
  TSettingsRecord elsewhere = Stored();
  elsewhere.PortNumber = 5;
  elsewhere.SpeedIndex = 13;
  Store(elsewhere);

  Restart();
  EXPECT_EQ(form().Link.port.Text(), "COM5");
  EXPECT_EQ(form().Link.speed.Text(), "38400");
  EXPECT_EQ(form().Link.speed.ItemIndex(), 13);
}

TEST_F(KeptBetweenRuns, BackToAComNameTheSideFileForgetsThePortAndKeepsOtherKeys) {
  WriteBytes(SidePath(), "play.interval=300\r\nport=/dev/ttyUSB0\r\nport.number=3\r\n");
  Start();
  EXPECT_EQ(form().Link.port.Text(), "/dev/ttyUSB0");
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM4"); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(Stored().PortNumber, 4);
  EXPECT_EQ(Beside("port"), std::nullopt);
  EXPECT_EQ(Beside("port.number"), std::nullopt);
  EXPECT_EQ(Beside("play.interval"), "300");
}

struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

class UnreadableSideFile : public KeptBetweenRuns,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSideFile, IsIgnoredAtStartAndReplacedAtExit) {
  GetParam().make(SidePath());
  Start();
  EXPECT_EQ(TakeErrors(), Lines{});
  EXPECT_EQ(form().Link.port.Text(), "COM3");
  EXPECT_EQ(form().Link.speed.Text(), "9600");

  ASSERT_TRUE(Do([&] { form().Link.port.SetText("ttyUSB0"); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(TakeErrors(), Lines{});
  Restart();
  EXPECT_EQ(form().Link.port.Text(), "ttyUSB0");
}

INSTANTIATE_TEST_SUITE_P(
    File, UnreadableSideFile,
    ::testing::Values(
        UnreadableCase{
            "Binary", [](const fs::path& path) { WriteBytes(path, std::string("\0\xff\x01", 3)); }},
        UnreadableCase{"NoSettingInIt",
                       [](const fs::path& path) { WriteBytes(path, "notes on the robot\r\n"); }},
        // Cut short before the number stored with the port: the port is not used.
        UnreadableCase{"TornLines",
                       [](const fs::path& path) { WriteBytes(path, "port=/dev/x\r\nport.num"); }}),
    test::RowName());

// Written last, after the record and the list: its failure refuses the exit like theirs.
TEST_F(KeptBetweenRuns, ASideFileThatCannotBeWrittenRefusesTheExitAfterTheRest) {
  Start();
  EXPECT_EQ(TakeErrors(), Lines{});
  fs::create_directory(SidePath());
  ASSERT_TRUE(Do([&] {
    form().Link.port.SetText("/dev/ttyUSB0");
    form().Joint(1).TrackBar.SetPosition(1000);
  }));
  EXPECT_FALSE(Exit());
  EXPECT_EQ(TakeErrors().size(), 1U);
  EXPECT_FALSE(frontEnd().exitCode.has_value());
  EXPECT_EQ(Stored().SliderPosition[0], 1000);
  EXPECT_EQ(Stored().PortNumber, 3);
  EXPECT_TRUE(fs::exists(Folder() / "TMP"));
}

// A side file too large to be read whole is named at start and left as it is by the exit, rather
// than replaced by the few keys this run holds.
TEST_F(KeptBetweenRuns, ASideFileTooLargeIsNamedAtStartAndLeftByTheExit) {
  const std::string big = std::string(kMaxSideSettingsBytes, '#') + "\nplay.steps=9\n";
  WriteBytes(SidePath(), big);
  Start();
  EXPECT_EQ(TakeErrors(), Lines{"File too large (over 1 MiB)\n" + SidePath().string()});
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("/dev/ttyUSB0"); }));
  EXPECT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(SidePath()), big);
}

// Written after the record: an exit refused over the record leaves the side file as it was.
TEST_F(KeptBetweenRuns, ARefusedExitWritesNoSideFile) {
  Start();
  fs::remove(ConfigPath());
  fs::create_directory(ConfigPath());
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("/dev/ttyUSB0"); }));
  EXPECT_FALSE(Exit());
  EXPECT_EQ(TakeErrors().size(), 1U);
  EXPECT_FALSE(fs::exists(SidePath()));
}

}  // namespace
}  // namespace tarvik
