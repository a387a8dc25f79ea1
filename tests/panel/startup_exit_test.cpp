// Start-up from "config.dt" and "TMP", the calibration switch, and the exit sequence, through real
// files in a throw-away program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/version.h"
#include "store/list_file.h"
#include "store/settings_record.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

// Found by the test framework through argument-dependent lookup.
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::PanelTest;
using test::ProcessEnded;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The address, and the release the program was built as.
std::string AboutText() {
  // The release comes from kVersion, so a new build needs no edit here, while the window caption
  // that CalibrationSwitch expects carries a literal "v1.0".
  return "The program is made for\r\nhttps://github.com/tarvik-robotics/tarvik-controller\r\n"
         "Version " +
         std::string(kVersion);
}

// Nothing is started by the fixture itself: each test calls Start when its files are in place,
// because start-up reads "config.dt" and "TMP" once and may create the former.
class StartupExit : public PanelTest {
 protected:
  [[nodiscard]] fs::path ConfigPath() const { return Folder() / "config.dt"; }
  [[nodiscard]] fs::path TmpPath() const { return Folder() / "TMP"; }
  // Decodes what is on disk, not the form's own copy, so a test sees what the next run would read.
  // A file shorter than the record fails the expectation, and the bounded copy leaves the
  // remaining bytes zero instead of reading past the end.
  [[nodiscard]] TSettingsRecord Stored() const {
    const std::string bytes = ReadBytes(ConfigPath());
    SettingsBytes record{};
    EXPECT_GE(bytes.size(), record.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return DecodeSettings(record);
  }
  // Returns what Do returns: true when the exit went through, false when it was refused with an
  // error, which TakeErrors then gives.
  bool Exit() {
    return Do([&] { form().Press(Command::Exit); });
  }
  // The button of the mode in force is the disabled one, so automatic and step are always
  // opposite. Replay and send belong to step mode, and Timer1 runs in automatic mode only.
  void ExpectAutoLook(bool autoMode) {
    EXPECT_EQ(form().Modes.automatic.Enabled(), !autoMode);
    EXPECT_EQ(form().Modes.step.Enabled(), autoMode);
    EXPECT_EQ(form().Modes.replay.Enabled(), !autoMode);
    EXPECT_EQ(form().Modes.send.Enabled(), !autoMode);
    EXPECT_EQ(form().Timer1.Enabled(), autoMode);
  }
  // Do skips its action once the process is ending, so an action that really ran shows that a
  // refused exit left the form usable.
  void ExpectStillRunning() {
    EXPECT_FALSE(frontEnd().exitCode.has_value());
    EXPECT_FALSE(form().ProcessEnding());
    bool ran = false;
    EXPECT_TRUE(Do([&] { ran = true; }));
    EXPECT_TRUE(ran);
  }
};

TEST_F(StartupExit, FirstRunInAnEmptyFolderCreatesTheDefaults) {
  Start();
  EXPECT_TRUE(TakeErrors().empty());
  // The file is there before any exit: start-up itself writes the defaults when it finds none.
  EXPECT_EQ(fs::file_size(ConfigPath()), kSettingsRecordSize);
  EXPECT_EQ(Stored(), DefaultSettings());

  for (int k = 1; k <= 6; ++k) {
    const JointRow& row = form().Joint(k);
    EXPECT_EQ(row.Caption.Caption(), "SERVO " + std::to_string(k));
    EXPECT_EQ(row.TrackBar.Min(), 400);
    EXPECT_EQ(row.TrackBar.Max(), 2800);
    // 1600 is the middle of 400 to 2800 and comes from the stored defaults. The design pose, 664
    // for this joint, shows only when the settings cannot be read.
    EXPECT_EQ(row.TrackBar.Position(), 1600);
    EXPECT_EQ(row.Value.Text(), "1600");
  }
  EXPECT_EQ(form().Link.port.Text(), "COM3");
  EXPECT_EQ(form().Link.speed.Text(), "9600");
  EXPECT_EQ(form().Limits.lower.Text(), "400");
  EXPECT_EQ(form().Limits.upper.Text(), "2800");
  ExpectAutoLook(true);
  EXPECT_EQ(form().ListBox1.Count(), 0);

  ASSERT_TRUE(Exit());
  EXPECT_EQ(frontEnd().exitCode, 0);
  EXPECT_TRUE(form().ProcessEnding());
  ASSERT_TRUE(fs::exists(TmpPath()));
  // An empty list is still stored, as a file of no bytes.
  EXPECT_EQ(fs::file_size(TmpPath()), 0U);
}

TEST_F(StartupExit, ExitThenStartAgainRestoresEverything) {
  // The calibration layout is the one that shows the Min and Max buttons, the names and the limits
  // changed below.
  Start({"-k"});
  // "Колено 1" in Windows-1251, and a name of the full ten characters.
  const std::string knee = "\xCA\xEE\xEB\xE5\xED\xEE 1";
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetPosition(900);
    // Min takes the slider's present position as the new minimum, so the slider has to be moved to
    // 900 before the click.
    form().Joint(1).Min.Click();
    form().Joint(2).TrackBar.SetPosition(2000);
    form().Joint(2).Max.Click();
    // Moved off the new maximum of 2000, so that the position and the maximum come back as two
    // different numbers and a mix-up of the two would show.
    form().Joint(2).TrackBar.SetPosition(1500);
    form().Joint(1).Name.SetText(knee);
    form().Joint(6).Name.SetText("Left thigh");
    form().Link.port.SetText("COM7");
    form().Link.speed.SetItemIndex(12);
    form().Limits.lower.SetText("300");
    // The typed limit is followed by leaving the field, as a user would do it.
    form().Limits.lower.FocusLeave();
    form().Limits.upper.SetText("2900");
    form().Limits.upper.FocusLeave();
    form().Modes.step.Click();
    form().ListBox1.SetLines({"a", "b"});
  }));
  ASSERT_TRUE(Exit());

  Restart();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(form().Joint(1).TrackBar.Min(), 900);
  // Still 2800 although the upper limit is now 2900: the limits come back as their own settings
  // and do not widen a joint's stored range.
  EXPECT_EQ(form().Joint(1).TrackBar.Max(), 2800);
  EXPECT_EQ(form().Joint(2).TrackBar.Min(), 400);
  EXPECT_EQ(form().Joint(2).TrackBar.Max(), 2000);
  EXPECT_EQ(Positions(), (Pose{900, 1500, 1600, 1600, 1600, 1600}));
  EXPECT_EQ(Values(), (std::array<std::string, 6>{"900", "1500", "1600", "1600", "1600", "1600"}));
  EXPECT_EQ(form().Joint(1).Caption.Caption(), knee);
  EXPECT_EQ(form().Joint(1).Name.Text(), knee);
  EXPECT_EQ(form().Joint(6).Caption.Caption(), "Left thigh");
  EXPECT_EQ(form().Link.port.Text(), "COM7");
  EXPECT_EQ(form().Link.speed.Text(), "19200");
  EXPECT_EQ(form().Limits.lower.Text(), "300");
  EXPECT_EQ(form().Limits.upper.Text(), "2900");
  EXPECT_EQ(form().StartLowerLimit(), 300);
  EXPECT_EQ(form().StartUpperLimit(), 2900);
  ExpectAutoLook(false);
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"a", "b"}));
}

TEST_F(StartupExit, StoredRangesApplyUnderTheSliderRulesMinFirst) {
  TSettingsRecord stored = DefaultSettings();
  // A Min above the design Max is ignored before the Max makes room for it.
  stored.SliderMin[0] = 2900;
  stored.SliderMax[0] = 3000;
  stored.SliderPosition[0] = 2950;
  stored.SliderMax[1] = 1000;
  // Joint 2: 1200 lies above its stored maximum of 1000, so the slider ends at 1000, and the value
  // field must show that number and not the stored one.
  stored.SliderPosition[1] = 1200;
  // An index that matches no entry of the speed list leaves the box with nothing selected and no
  // text, rather than falling back to the default speed.
  stored.SpeedIndex = 255;
  const SettingsBytes bytes = EncodeSettings(stored);
  WriteBytes(ConfigPath(), std::string(bytes.begin(), bytes.end()));

  Start();
  EXPECT_EQ(form().Joint(1).TrackBar.Min(), 400);
  EXPECT_EQ(form().Joint(1).TrackBar.Max(), 3000);
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), 2950);
  EXPECT_EQ(form().Joint(2).TrackBar.Position(), 1000);
  EXPECT_EQ(form().Joint(2).Value.Text(), "1000");
  EXPECT_EQ(form().Link.speed.ItemIndex(), -1);
  EXPECT_EQ(form().Link.speed.Text(), "");
}

TEST_F(StartupExit, AStepModeRunSendsNothingUntilAsked) {
  Start();
  ASSERT_TRUE(Do([&] { form().Modes.step.Click(); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(Stored().AutoMode, 0);

  Restart();
  ExpectAutoLook(false);
  Connect();
  // The tick is forced by hand although the timer is off, so the silence afterwards comes from
  // step mode itself and not just from a timer that never fired.
  ASSERT_TRUE(Do([&] { form().Timer1.Tick(); }));
  EXPECT_EQ(line().Received(), "");
  ASSERT_TRUE(Do([&] { form().Modes.send.Click(); }));
  EXPECT_EQ(line().Received(), "XEXEXEXEXEXE@");
}

struct SwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  bool calibration;
};

// The parameter comes in through WithParamInterface because StartupExit already brings the test
// base class; TestWithParam would add a second one.
class CalibrationSwitch : public StartupExit, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CalibrationSwitch, OpensTheCalibrationLayoutOnlyForAFirstArgumentOfDashK) {
  const SwitchCase& c = GetParam();
  Start(c.arguments);
  EXPECT_EQ(form().CalibrationMode(), c.calibration);
  EXPECT_EQ(form().Caption(),
            c.calibration ? "Tarvik Controller v1.0 Administrator" : "Tarvik Controller v1.0");
  for (int k = 1; k <= 6; ++k) {
    JointRow& row = form().Joint(k);
    for (const SpeedButton* button : {&row.Min, &row.Max, &row.Def, &row.Res}) {
      EXPECT_EQ(button->Visible(), c.calibration) << button->Name();
    }
  }
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(form().Joint(k).Name.Visible(), c.calibration);
    // In calibration the slider starts further right and is narrower, 153 + 202 = 355 against 60 +
    // 301 = 361, so its right edge hardly moves.
    EXPECT_EQ(form().Joint(k).TrackBar.Left(), c.calibration ? 153 : 60);
    EXPECT_EQ(form().Joint(k).TrackBar.Width(), c.calibration ? 202 : 301);
  }
  for (const Control* control : std::initializer_list<const Control*>{
           form().FindControl("Label8"), form().FindControl("Label9"), &form().Limits.lower,
           &form().Limits.upper}) {
    EXPECT_EQ(control->Visible(), c.calibration) << control->Name();
  }

  ASSERT_TRUE(Do([&] { form().About1Click(); }));
  EXPECT_EQ(frontEnd().about, Lines{form().Caption() + "|" + AboutText()});
}

// The match is exact, case included, and looks at the first argument alone: what follows "-k" is
// ignored, and a later "-k" does not count.
INSTANTIATE_TEST_SUITE_P(Arguments, CalibrationSwitch,
                         ::testing::Values(SwitchCase{"None", {}, false},
                                           SwitchCase{"DashK", {"-k"}, true},
                                           SwitchCase{"DashKThenMore", {"-k", "x"}, true},
                                           SwitchCase{"UpperCase", {"-K"}, false},
                                           SwitchCase{"WithMore", {"-kx"}, false},
                                           SwitchCase{"NotFirst", {"x", "-k"}, false}),
                         test::RowName());

struct RefusedCase {
  const char* name;
  const char* port;
  const char* lower;
  const char* upper;
  const char* error;
};

class RefusedExit : public StartupExit, public ::testing::WithParamInterface<RefusedCase> {};

// The slider and the list are changed along with the bad field, so that a partly done exit would
// show in "config.dt", in the settings held in memory or as a new "TMP".
TEST_P(RefusedExit, StoresNothingAndKeepsRunning) {
  const RefusedCase& c = GetParam();
  Start();
  const std::string configBefore = ReadBytes(ConfigPath());
  ASSERT_TRUE(Do([&] {
    form().Joint(1).TrackBar.SetPosition(1000);
    form().Link.port.SetText(c.port);
    form().Limits.lower.SetText(c.lower);
    form().Limits.upper.SetText(c.upper);
    form().ListBox1.Add("unsaved");
  }));

  EXPECT_FALSE(Exit());
  EXPECT_EQ(TakeErrors(), Lines{c.error});
  EXPECT_EQ(ReadBytes(ConfigPath()), configBefore);
  // The fields are checked before the settings in memory are touched: the slider stands at 1000,
  // yet the record still holds 1600.
  EXPECT_EQ(form().Settings.SliderPosition[0], 1600);
  EXPECT_FALSE(fs::exists(TmpPath()));
  ExpectStillRunning();
}

// The port number is what follows "COM", and the error quotes just that part: "COM" leaves an
// empty text, "COM3a" leaves "3a".
INSTANTIATE_TEST_SUITE_P(Field, RefusedExit,
                         ::testing::Values(RefusedCase{"PortWithoutNumber", "COM", "400", "2800",
                                                       "'' is not a valid integer value"},
                                           RefusedCase{"PortNumberWithLetters", "COM3a", "400",
                                                       "2800", "'3a' is not a valid integer value"},
                                           RefusedCase{"LowerLimitEmpty", "COM3", "", "2800",
                                                       "'' is not a valid integer value"},
                                           RefusedCase{"UpperLimitEmpty", "COM3", "400", "",
                                                       "'' is not a valid integer value"}),
                         test::RowName());

// The port text that no refusal stops, and the speed, are tested with "config.txt" in
// port_and_speed_kept_test.cpp.

TEST_F(StartupExit, ClosingTheWindowIsRefusedLikeExitAndThenAccepted) {
  Start();
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM"); }));
  EXPECT_FALSE(form().FormClose());
  EXPECT_EQ(TakeErrors().size(), 1U);
  ExpectStillRunning();

  // Correcting the field is enough: the refused close leaves nothing behind that stops the next
  // one.
  ASSERT_TRUE(Do([&] { form().Link.port.SetText("COM3"); }));
  EXPECT_TRUE(form().FormClose());
  EXPECT_EQ(frontEnd().exitCode, 0);
}

TEST_F(StartupExit, AnUnreadableSettingsFileKeepsTheDesignStateButRestoresTheList) {
  // Fifty bytes are fewer than a settings record, so the read runs out of file. The list is loaded
  // all the same, as the two files are read independently.
  WriteBytes(ConfigPath(), std::string(50, '\x01'));
  WriteBytes(TmpPath(), "kept 1\r\nkept 2\r\n");
  Start();

  EXPECT_EQ(TakeErrors(), Lines{"Read beyond end of file\n" + ConfigPath().string()});
  EXPECT_EQ(Positions(), (Pose{664, 1428, 1414, 1407, 2070, 2178}));
  EXPECT_EQ(form().Joint(1).TrackBar.Min(), 400);
  EXPECT_EQ(form().Joint(1).TrackBar.Max(), 2800);
  // The design caption "Бедро R" in Windows-1251.
  EXPECT_EQ(form().Joint(1).Caption.Caption(), "\xC1\xE5\xE4\xF0\xEE R");
  EXPECT_EQ(form().Joint(1).Name.Text(), "SERVO 1");
  EXPECT_EQ(form().Link.port.Text(), "COM3");
  EXPECT_EQ(form().Link.speed.Text(), "9600");
  ExpectAutoLook(true);
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"kept 1", "kept 2"}));

  ASSERT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(TmpPath()), "kept 1\r\nkept 2\r\n");
  EXPECT_EQ(fs::file_size(ConfigPath()), kSettingsRecordSize);
  // The exit replaces the unreadable file with a full record of the present state, here the design
  // pose's 664.
  EXPECT_EQ(Stored().SliderPosition[0], 664);
}

// The window runs the exit sequence from a stop signal even while the start-up sequence waits in
// its error box, before "TMP" has been read.
TEST_F(StartupExit, AnExitBeforeTheListWasLoadedLeavesTheWorkingListAsItWas) {
  WriteBytes(TmpPath(), "kept 1\r\nkept 2\r\n");
  // Built by hand instead of through Start, so the form exists but its start-up sequence has not
  // run and its list is empty without "TMP" having been read. Storing that empty list would wipe
  // the two kept lines.
  frontEnd_ = std::make_unique<test::RecordingFrontEnd>(Folder(), std::vector<std::string>{});
  form_ = std::make_unique<TForm1>(*frontEnd_);

  ASSERT_TRUE(Exit());
  EXPECT_EQ(frontEnd().exitCode, 0);
  EXPECT_EQ(ReadBytes(TmpPath()), "kept 1\r\nkept 2\r\n");
  EXPECT_EQ(fs::file_size(ConfigPath()), kSettingsRecordSize);
}

TEST_F(StartupExit, ASettingsFileThatCannotBeStoredStopsTheExitBeforeTheList) {
  Start();
  fs::remove(ConfigPath());
  // A folder under the file's name makes the store fail. Start has already created the file, so it
  // must be removed first.
  fs::create_directory(ConfigPath());

  EXPECT_FALSE(Exit());
  EXPECT_EQ(TakeErrors().size(), 1U);
  // No "TMP" shows the order of the exit: settings first, then the list, which is not reached when
  // the settings fail.
  EXPECT_FALSE(fs::exists(TmpPath()));
  ExpectStillRunning();

  fs::remove(ConfigPath());
  EXPECT_TRUE(Exit());
}

TEST_F(StartupExit, AListThatCannotBeSavedStopsTheExitAfterTheSettings) {
  Start();
  // Made after Start on purpose: a folder already there at start-up would count as an unread list
  // and be renamed at exit instead of failing the save.
  fs::create_directory(TmpPath());
  ASSERT_TRUE(Do([&] { form().Joint(1).TrackBar.SetPosition(1000); }));

  EXPECT_FALSE(Exit());
  const Lines errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0].rfind("Cannot create file", 0), 0U) << errors[0];
  // The settings were stored before the list failed, and they are not rolled back.
  EXPECT_EQ(Stored().SliderPosition[0], 1000);
  ExpectStillRunning();
}

TEST_F(StartupExit, NothingRunsOnceTheProcessIsEndingAndOnlyErrorsAreCaught) {
  Start();
  // The front end now throws ProcessEnded when told to end. Do turns errors into a false result
  // but lets this one through, hence EXPECT_THROW around Exit.
  frontEnd().throwOnEnd = true;
  EXPECT_THROW(Exit(), ProcessEnded);
  EXPECT_EQ(frontEnd().exitCode, 0);

  bool ran = false;
  EXPECT_FALSE(Do([&] { ran = true; }));
  EXPECT_FALSE(ran);
}

// A working list that could not be read is never overwritten: once a new list is stored, it is
// kept beside under the name the start-up error gave.
struct UnreadCase {
  const char* name;
  bool folder;  // else a file of one line more than a list may hold
};

class UnreadWorkingList : public StartupExit, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadWorkingList, IsKeptUnderANewNameWhenANewListIsStored) {
  const UnreadCase& c = GetParam();
  // Each newline ends one empty line, so this is the smallest file that goes over the limit.
  const std::string tooMany(kMaxListLines + 1, '\n');
  if (c.folder) {
    fs::create_directory(TmpPath());
  } else {
    WriteBytes(TmpPath(), tooMany);
  }
  Start();
  const Lines errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1U);
  ASSERT_EQ(errors[0].rfind("Cannot open file \"" + TmpPath().string() + "\". ", 0), 0U)
      << errors[0];
  const std::string note = "\nThe file is kept: a list stored at exit first renames it to \"";
  const std::size_t at = errors[0].find(note);
  ASSERT_NE(at, std::string::npos) << errors[0];
  EXPECT_EQ(c.folder, errors[0].find("More than 33554432 lines") == std::string::npos);
  const std::size_t from = at + note.size();
  // The new name is cut out of the message, since its ending after "TMP.unread-" is not fixed. The
  // 2 drops the closing quote and the one character after it.
  const fs::path kept = errors[0].substr(from, errors[0].size() - from - 2);
  EXPECT_EQ(kept.parent_path(), Folder());
  EXPECT_EQ(kept.filename().string().rfind("TMP.unread-", 0), 0U) << kept;

  // Record puts the sliders' pose into the list, which gives the exit a new list to store; without
  // one nothing is renamed.
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));
  ASSERT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(TmpPath()), "1600, 1600, 1600, 1600, 1600, 1600,\r\n");
  if (c.folder) {
    // The original is renamed, not copied or rewritten, so a folder is still a folder and a file
    // keeps its bytes.
    EXPECT_TRUE(fs::is_directory(kept));
  } else {
    EXPECT_EQ(ReadBytes(kept), tooMany);
  }
}

INSTANTIATE_TEST_SUITE_P(Tmp, UnreadWorkingList,
                         ::testing::Values(UnreadCase{"WithALineTooMany", false},
                                           UnreadCase{"AFolder", true}),
                         test::RowName());

TEST_F(StartupExit, AnUnreadWorkingListStaysWhereItWasWhenNoListIsBuilt) {
  fs::create_directory(TmpPath());
  Start();
  ASSERT_EQ(TakeErrors().size(), 1U);

  // The exit succeeds with a folder in the place of "TMP" because, with no new list, it neither
  // renames nor writes there.
  ASSERT_TRUE(Exit());
  EXPECT_TRUE(fs::is_directory(TmpPath()));
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("TMP.unread")) << entry.path();
  }
}

}  // namespace
}  // namespace tarvik
