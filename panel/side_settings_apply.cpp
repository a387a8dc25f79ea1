// The port text and the typed speed that the 121-byte record cannot hold, kept in "config.txt"
// beside it. The record stays complete without them and wins for everything it holds: the port
// text is used only while the record's PortNumber is still the one it was stored with, the speed
// only while the record names no listed speed.

#include <optional>
#include <string>

#include "base/decimal.h"
#include "motion/config_keys.h"
#include "panel/main.h"
#include "store/side_settings.h"

namespace tarvik {
namespace {

constexpr TextKey kPortKey{"port"};
// The record's PortNumber when the port text was stored.
constexpr NumberKey kPortNumberKey{"port.number"};
constexpr TextKey kSpeedKey{"speed"};

std::string RecordPortText(const TSettingsRecord& settings) {
  return std::string(kPortPrefix) + IntToStr(settings.PortNumber);
}

}  // namespace

void TForm1::RestorePortAndSpeed() {
  const std::optional<std::string> port = Read(sideSettings_, kPortKey);
  if (port && Find(sideSettings_, kPortNumberKey) == Settings.PortNumber) {
    Edit7.SetText(*port);
  }
  const std::optional<std::string> speed = Read(sideSettings_, kSpeedKey);
  if (speed && ComboBox1.ItemIndex() < 0) {
    ComboBox1.SetText(*speed);
  }
}

void TForm1::KeepPortAndSpeed(const TSettingsRecord& record, SideSettings& side) const {
  const bool typedPort = Edit7.Text() != RecordPortText(record);
  const bool typedSpeed = record.SpeedIndex >= SpeedBox::kItems.size() && !ComboBox1.Text().empty();
  Write(side, kPortKey, typedPort ? std::optional(Edit7.Text()) : std::nullopt);
  Write(side, kPortNumberKey, typedPort ? std::optional<int>(record.PortNumber) : std::nullopt);
  Write(side, kSpeedKey, typedSpeed ? std::optional(ComboBox1.Text()) : std::nullopt);
}

}  // namespace tarvik
