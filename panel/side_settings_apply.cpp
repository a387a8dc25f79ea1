// "config.txt" beside "config.dt": the port text and the typed speed that the record cannot hold.
// The record stays complete without it and wins for everything it holds: the port text is used
// only while the record's PortNumber is still the one it was stored with, the speed only while the
// record names no listed speed.

#include <optional>
#include <string>

#include "base/decimal.h"
#include "base/error.h"
#include "panel/main.h"
#include "store/side_settings.h"

namespace tarvik {
namespace {

constexpr const char* kPortKey = "port";
// The record's PortNumber when the port text was stored.
constexpr const char* kPortNumberKey = "port.number";
constexpr const char* kSpeedKey = "speed";

std::string RecordPortText(const TSettingsRecord& settings) {
  return std::string(kPortPrefix) + IntToStr(settings.PortNumber);
}

}  // namespace

void TForm1::RestoreSideSettings() {
  const SideSettings side = LoadSideSettings(programFolder_);
  const std::optional<std::string> port = side.Get(kPortKey);
  if (port && side.Get(kPortNumberKey) == IntToStr(Settings.PortNumber)) {
    Edit7.SetText(*port);
  }
  const std::optional<std::string> speed = side.Get(kSpeedKey);
  if (speed && ComboBox1.ItemIndex() < 0) {
    ComboBox1.SetText(*speed);
  }
}

void TForm1::KeepSideSettings() {
  // Read again rather than kept from the start, so that keys of other settings survive as the
  // file holds them.
  const SideSettings loaded = LoadSideSettings(programFolder_);
  SideSettings side = loaded;
  side.Erase(kPortKey);
  side.Erase(kPortNumberKey);
  side.Erase(kSpeedKey);
  if (Edit7.Text() != RecordPortText(Settings)) {
    side.Set(kPortKey, Edit7.Text());
    side.Set(kPortNumberKey, IntToStr(Settings.PortNumber));
  }
  if (Settings.SpeedIndex >= SpeedBox::kItems.size() && !ComboBox1.Text().empty()) {
    side.Set(kSpeedKey, ComboBox1.Text());
  }
  // No file is made, and none rewritten, for nothing new.
  if (side == loaded) {
    return;
  }
  try {
    StoreSideSettings(programFolder_, side);
  } catch (const Error& error) {
    // The record is stored already and holds a complete start; the exit goes on.
    frontEnd_.ShowError(error.what());
  }
}

}  // namespace tarvik
