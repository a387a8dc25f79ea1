// Start-up and exit: the stored settings applied to the panel, and the exit sequence that
// stores them again.

#include "panel/main.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "base/moment_name.h"
#include "motion/robot_body_settings.h"
#include "panel/layout.h"
#include "store/file_system.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {

namespace {

constexpr std::string_view kModelsFolder = "Models";
constexpr std::string_view kAdministratorSuffix = " Administrator";

// The entry picked, or the entry equal to a typed text, so that the record names every listed
// speed; -1 for any other text.
int ListedSpeedIndex(const SpeedBox& box) {
  if (box.ItemIndex() >= 0) {
    return box.ItemIndex();
  }
  const auto& items = SpeedBox::kItems;
  const auto* found = std::find(items.begin(), items.end(), box.Text());
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

void TForm1::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    ++captionChanges_;
    if (OnCaptionChanged) {
      OnCaptionChanged();
    }
  }
}

void TForm1::EnterCalibrationLayout() {
  calibration_ = true;
  // Appending, not operator+, which GCC 12 at -O3 mistakes for an overlapping copy (-Wrestrict).
  std::string caption = caption_;
  caption += kAdministratorSuffix;
  SetCaption(std::move(caption));
  for (Control* control : Controls()) {
    const ControlPlace* place = FindPlace(control->Name());
    if (place != nullptr && place->shownCalibration && !place->shownNormal) {
      control->SetVisible(true);
    }
  }
  for (JointRow& row : joints_) {
    const Rect& place = FindPlace(row.TrackBar.Name())->calibration;
    row.TrackBar.SetWidth(place.width);
    row.TrackBar.SetLeft(place.left);
  }
}

void TForm1::FormCreate() {
  const std::vector<std::string> arguments = frontEnd_.CommandLine();
  if (!arguments.empty() && arguments.front() == kCalibrationSwitch) {
    EnterCalibrationLayout();
  }

  bool settingsLoaded = false;
  try {
    LoadOrCreateSettings(programFolder_, Settings);
    settingsLoaded = true;
  } catch (const Error& error) {
    // The panel keeps its design state, but the working list is still restored below, so that the
    // next exit does not overwrite it with an empty list.
    frontEnd_.ShowError(error.what());
  }
  // Whatever was read is what the run works with, even a partial record.
  startLowerLimit_ = Settings.LowerLimit;
  startUpperLimit_ = Settings.UpperLimit;
  if (settingsLoaded) {
    ApplySettings();
  }
  LoadSideFile();
  if (settingsLoaded) {
    RestorePortAndSpeed();
  }
  RestoreWorkingList();
}

void TForm1::ApplySettings() {
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].TrackBar.SetMin(Settings.SliderMin[i]);
    joints_[i].TrackBar.SetMax(Settings.SliderMax[i]);
  }
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].TrackBar.SetPosition(Settings.SliderPosition[i]);
  }
  ComboBox1.SetItemIndex(Settings.SpeedIndex);
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].Name.SetText(JointNameText(Settings.JointName[i]));
  }
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].Caption.SetCaption(JointNameText(Settings.JointName[i]));
  }
  Edit7.SetText(std::string(kPortPrefix) + IntToStr(Settings.PortNumber));
  Edit15.SetText(IntToStr(Settings.LowerLimit));
  Edit16.SetText(IntToStr(Settings.UpperLimit));
  if (Settings.AutoMode != 0) {
    EnterAutoMode();
  } else {
    EnterStepMode();
  }
}

void TForm1::RestoreWorkingList() {
  std::error_code error;
  // A name that cannot even be looked at is tried all the same, so that the user hears why.
  if (std::filesystem::exists(WorkingListPath(), error) || error) {
    try {
      ListBox1.LoadFromFile(WorkingListPath());
    } catch (const Error& failure) {
      // Its poses may be all the user has: it is never overwritten, but moved out of the way
      // when a new list is stored, under a name chosen now, so the user hears where it goes.
      unreadWorkingList_ = UnreadListName();
      throw Error(std::string(failure.what()) +
                  "\nThe file is kept: a list stored at exit first renames it to \"" +
                  FullPathText(unreadWorkingList_) + "\".");
    }
  }
  workingListUnread_ = false;
}

std::filesystem::path TForm1::UnreadListName() const {
  const std::string stem = std::string(kWorkingListName) + ".unread-" + MomentName();
  std::filesystem::path name = programFolder_ / stem;
  std::error_code error;
  for (int n = 2;
       std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
       ++n) {
    name = programFolder_ / (stem + "-" + std::to_string(n));
  }
  return name;
}

void TForm1::KeepUnreadWorkingList() {
  if (unreadWorkingList_.empty()) {
    return;
  }
  try {
    RenameWithoutReplacing(WorkingListPath(), unreadWorkingList_);
  } catch (const FileFailure& failure) {
    // Gone meanwhile: nothing is left to keep.
    if (failure.fault() != FileFault::kNotFound) {
      throw Error("Cannot rename file \"" + FullPathText(WorkingListPath()) + "\" to \"" +
                  FullPathText(unreadWorkingList_) + "\". " + failure.what());
    }
  }
  unreadWorkingList_.clear();
}

bool TForm1::FormClose() {
  Dispatch([this] { ExitOrEndAnyway(); });
  return ending_;
}

TSettingsRecord TForm1::SettingsToStore(bool strict) const {
  // A text that does not convert refuses a strict store; a rescue keeps what was loaded instead.
  const auto number = [strict](std::string_view text, int loaded) {
    if (strict) {
      return StrToInt(text);
    }
    return TryStrToInt(text).value_or(loaded);
  };
  TSettingsRecord record = Settings;
  const int lowerLimit = number(Edit15.Text(), Settings.LowerLimit);
  const int upperLimit = number(Edit16.Text(), Settings.UpperLimit);
  const std::string& portText = Edit7.Text();
  int portNumber = Settings.PortNumber;
  // The record takes the number after the first three characters, whatever they are. Only a
  // "COM" name without a number refuses the exit; any other name (a device path, a bare device
  // name) is kept beside the record in "config.txt", with the number read from it or, where it
  // reads none, the number loaded.
  const std::string_view portDigits =
      std::string_view(portText).substr(std::min(portText.size(), kPortPrefix.size()));
  if (portText.starts_with(kPortPrefix)) {
    portNumber = number(portDigits, portNumber);
  } else if (const std::optional<int> read = TryStrToInt(portDigits)) {
    portNumber = *read;
  }

  for (std::size_t i = 0; i < joints_.size(); ++i) {
    record.SliderMin[i] = Stored16(joints_[i].TrackBar.Min());
    record.SliderMax[i] = Stored16(joints_[i].TrackBar.Max());
  }
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    record.SliderPosition[i] = Stored16(joints_[i].TrackBar.Position());
  }
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    SetJointName(record.JointName[i], joints_[i].Name.Text());
  }
  record.LowerLimit = Stored16(lowerLimit);
  record.UpperLimit = Stored16(upperLimit);
  record.SpeedIndex = Stored8(ListedSpeedIndex(ComboBox1));
  record.AutoMode = SpeedButton1.Enabled() ? 0 : 1;
  record.PortNumber = Stored8(portNumber);
  return record;
}

void TForm1::SaveSETS() {
  // Every text is converted before anything is copied, so a refused exit leaves Settings and the
  // files untouched.
  StoreAndEnd(SettingsToStore(true));
}

void TForm1::StoreAndEnd(const TSettingsRecord& record) {
  // A "config.txt" grown past what the start reads refuses the exit before anything is stored.
  RequireReadableSize(programFolder_, SideSettingsToStore(record));
  Settings = record;
  StoreSettings(programFolder_, Settings);
  // A working list not read at start (an exit while start-up waits in its error box, or a file
  // that could not be read) may still hold the user's poses: it is left for them to rescue unless
  // a list has been built in its place.
  if (!workingListUnread_ || ListBox1.Count() > 0) {
    KeepUnreadWorkingList();
    ListBox1.SaveToFile(WorkingListPath());
  }
  // Last: the poses matter more than the pace they are played at.
  StoreSideFile();
  ending_ = true;
  frontEnd_.EndProcess(0);
}

// "config.txt": what the record cannot hold. Missing or unreadable, it gives the defaults.
void TForm1::LoadSideFile() {
  sideSettings_ = LoadSideSettings(programFolder_);
  // Left as it is at exit; the user hears why its settings do not apply.
  if (!sideSettings_.Refusal().empty()) {
    frontEnd_.ShowError(sideSettings_.Refusal());
  }
  PlayConfig = ReadPlaySettings(sideSettings_);
  MotionPlace = ReadMotionPlace(sideSettings_);
  MotionOpen = ReadWindowOpen(sideSettings_, kMotionWindowKeys);
  RobotPlace = ReadWindowPlace(sideSettings_, kRobotWindowKeys);
  RobotOpen = ReadWindowOpen(sideSettings_, kRobotWindowKeys);
  Body = ReadRobotBody(sideSettings_, StraightPose(Settings));
  keptLastSent_ = ReadLastSent(sideSettings_);
}

SideSettings TForm1::SideSettingsToStore(const TSettingsRecord& record) const {
  SideSettings side = sideSettings_;
  WritePlaySettings(PlayConfig, side);
  WriteMotionPlace(MotionPlace, side);
  WriteWindowOpen(MotionOpen, kMotionWindowKeys, side);
  WriteWindowPlace(RobotPlace, kRobotWindowKeys, side);
  WriteWindowOpen(RobotOpen, kRobotWindowKeys, side);
  WriteRobotBody(Body, side);
  if (const std::optional<Pose> sent = LastSentPose()) {
    WriteLastSent(*sent, side);
  }
  KeepPortAndSpeed(record, side);
  return side;
}

void TForm1::StoreSideFile() {
  sideSettings_ = SideSettingsToStore(Settings);
  StoreSideSettings(programFolder_, sideSettings_);
}

std::filesystem::path TForm1::WorkingListPath() const { return programFolder_ / kWorkingListName; }

std::filesystem::path TForm1::ModelsFolder() const { return programFolder_ / kModelsFolder; }

}  // namespace tarvik
