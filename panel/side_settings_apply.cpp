// The port text and the typed speed that the 121-byte record cannot hold, kept in "config.txt"
// beside it. The record stays complete without them and wins for everything it holds: the port
// text is used only while the record's PortNumber is still the one it was stored with, the speed
// only while the record names no listed speed.

#include <optional>
#include <string>

#include "base/decimal.h"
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

void TForm1::RestorePortAndSpeed() {
  const std::optional<std::string> port = sideSettings_.Get(kPortKey);
  if (port && sideSettings_.Get(kPortNumberKey) == IntToStr(Settings.PortNumber)) {
    Edit7.SetText(*port);
  }
  const std::optional<std::string> speed = sideSettings_.Get(kSpeedKey);
  if (speed && ComboBox1.ItemIndex() < 0) {
    ComboBox1.SetText(*speed);
  }
}

void TForm1::KeepPortAndSpeed(const TSettingsRecord& record, SideSettings& side) const {
  side.Erase(kPortKey);
  side.Erase(kPortNumberKey);
  side.Erase(kSpeedKey);
  if (Edit7.Text() != RecordPortText(record)) {
    side.Set(kPortKey, Edit7.Text());
    side.Set(kPortNumberKey, IntToStr(record.PortNumber));
  }
  if (record.SpeedIndex >= SpeedBox::kItems.size() && !ComboBox1.Text().empty()) {
    side.Set(kSpeedKey, ComboBox1.Text());
  }
}

}  // namespace tarvik
