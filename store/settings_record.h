#pragma once
// The settings that survive between runs: one packed little-endian record of exactly 121 bytes,
// the only content of "config.dt".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/joints.h"

namespace tarvik {

inline constexpr std::size_t kSettingsRecordSize = 121;
inline constexpr std::size_t kJointNameMax = 10;

// A short string: byte 0 the length (0..10), bytes 1..10 single-byte ANSI characters.
using NameSlot = std::array<std::uint8_t, 11>;

struct TSettingsRecord {
  std::array<std::uint16_t, kJointCount> DefaultPose{};
  std::array<std::uint16_t, kJointCount> SliderMin{};
  std::array<std::uint16_t, kJointCount> SliderMax{};
  std::array<std::uint16_t, kJointCount> SliderPosition{};
  std::uint16_t LowerLimit = 0;
  std::uint16_t UpperLimit = 0;
  std::uint8_t SpeedIndex = 0;  // 255: nothing selected
  std::uint8_t PortNumber = 0;
  std::array<NameSlot, kJointCount> JointName{};
  std::uint8_t AutoMode = 0;

  bool operator==(const TSettingsRecord&) const = default;
};

using SettingsBytes = std::array<std::uint8_t, kSettingsRecordSize>;

// The values of a new file.
TSettingsRecord DefaultSettings();

// Field by field, little-endian, no padding.
SettingsBytes EncodeSettings(const TSettingsRecord& record);
TSettingsRecord DecodeSettings(const SettingsBytes& bytes);

// A length byte above 10 reads as 10.
std::string JointNameText(const NameSlot& slot);
// Cuts `name` to 10 characters; rewrites the length and the characters, keeps the rest of the slot.
void SetJointName(NameSlot& slot, std::string_view name);

// Values kept as the record stores them: the low 16 or 8 bits; an index of -1 is 255.
std::uint16_t Stored16(long long value);
std::uint8_t Stored8(long long value);

}  // namespace tarvik
