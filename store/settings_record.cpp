/*
 * Converts the settings record to and from its fixed byte layout and supplies the default values.
 * EncodeSettings and DecodeSettings each pass the fields in turn to a cursor over the bytes, so
 * the order of those calls is the file format: both must list the same fields in the same order.
 * Small helpers deal with the length-prefixed names and with narrowing wider numbers.
 */
#include "store/settings_record.h"

#include <algorithm>
#include <cstddef>

namespace tarvik {
namespace {

// Walks the record's bytes in file order, so the layout is written down once for each direction.
class Writer {
 public:
  explicit Writer(SettingsBytes& bytes) : bytes_(bytes) {}

  // Each call moves the cursor on by one; at() throws std::out_of_range if the fields ever add up
  // to more than the 121 bytes.
  void U8(std::uint8_t value) { bytes_.at(at_++) = value; }
  void U16(std::uint16_t value) {
    // Low byte first: 664 is 0x0298 and is written as 0x98, 0x02.
    U8(static_cast<std::uint8_t>(value & 0xFFU));
    U8(static_cast<std::uint8_t>(value >> 8U));
  }
  void U16s(const std::array<std::uint16_t, kJointCount>& values) {
    for (const std::uint16_t v : values) {
      U16(v);
    }
  }
  void Slot(const NameSlot& slot) {
    for (const std::uint8_t b : slot) {
      U8(b);
    }
  }

 private:
  SettingsBytes& bytes_;
  std::size_t at_ = 0;
};

// The counterpart of Writer: it takes the bytes in the same order and leaves range checks on the
// values to others.
class Reader {
 public:
  explicit Reader(const SettingsBytes& bytes) : bytes_(bytes) {}

  std::uint8_t U8() { return bytes_.at(at_++); }
  std::uint16_t U16() {
    // Two separate statements fix the order of the reads; within one expression the compiler could
    // call U8 for the high byte first.
    const std::uint8_t low = U8();
    const std::uint8_t high = U8();
    return static_cast<std::uint16_t>(low | (high << 8U));
  }
  void U16s(std::array<std::uint16_t, kJointCount>& values) {
    for (std::uint16_t& v : values) {
      v = U16();
    }
  }
  void Slot(NameSlot& slot) {
    for (std::uint8_t& b : slot) {
      b = U8();
    }
  }

 private:
  const SettingsBytes& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

TSettingsRecord DefaultSettings() {
  TSettingsRecord r;
  r.DefaultPose = {664, 1428, 1414, 1407, 2070, 2178};
  r.SliderMin.fill(400);
  r.SliderMax.fill(2800);
  r.SliderPosition.fill(1600);
  r.LowerLimit = 400;
  r.UpperLimit = 2800;
  r.SpeedIndex = 11;
  r.PortNumber = 3;
  for (std::size_t k = 0; k < r.JointName.size(); ++k) {
    // Gives "SERVO 1" to "SERVO 6", each within the ten characters a slot holds.
    SetJointName(r.JointName.at(k), "SERVO " + std::to_string(k + 1));
  }
  r.AutoMode = 1;
  return r;
}

SettingsBytes EncodeSettings(const TSettingsRecord& record) {
  // The four arrays fill bytes 0..47, the limits 48..51, the two single bytes 52 and 53, the names
  // 54..119 and AutoMode 120. Moving or resizing a field makes existing files decode wrongly.
  SettingsBytes bytes{};
  Writer w(bytes);
  w.U16s(record.DefaultPose);
  w.U16s(record.SliderMin);
  w.U16s(record.SliderMax);
  w.U16s(record.SliderPosition);
  w.U16(record.LowerLimit);
  w.U16(record.UpperLimit);
  w.U8(record.SpeedIndex);
  w.U8(record.PortNumber);
  for (const NameSlot& slot : record.JointName) {
    w.Slot(slot);
  }
  w.U8(record.AutoMode);
  return bytes;
}

TSettingsRecord DecodeSettings(const SettingsBytes& bytes) {
  TSettingsRecord record;
  Reader r(bytes);
  r.U16s(record.DefaultPose);
  r.U16s(record.SliderMin);
  r.U16s(record.SliderMax);
  r.U16s(record.SliderPosition);
  record.LowerLimit = r.U16();
  record.UpperLimit = r.U16();
  record.SpeedIndex = r.U8();
  record.PortNumber = r.U8();
  for (NameSlot& slot : record.JointName) {
    r.Slot(slot);
  }
  record.AutoMode = r.U8();
  return record;
}

std::string JointNameText(const NameSlot& slot) {
  // The length byte comes from the file and may be as high as 255; the cap keeps the range inside
  // the 11-byte slot.
  const std::size_t length = std::min<std::size_t>(slot[0], kJointNameMax);
  return {slot.begin() + 1, slot.begin() + 1 + static_cast<std::ptrdiff_t>(length)};
}

void SetJointName(NameSlot& slot, std::string_view name) {
  // Cutting first keeps the length byte and the copied characters in agreement: a 14-character
  // name is stored as length 10 and its first ten.
  const std::size_t length = std::min(name.size(), kJointNameMax);
  slot[0] = static_cast<std::uint8_t>(length);
  std::copy_n(name.begin(), length, slot.begin() + 1);
}

// Wraps instead of clamping: 65536 becomes 0 and -1 becomes 65535.
std::uint16_t Stored16(long long value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

std::uint8_t Stored8(long long value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace tarvik
