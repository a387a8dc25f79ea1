/*
 * Pins the byte layout of the settings record and the helpers that fill its narrow fields. Each
 * layout row sets one field, encodes the record, compares the whole buffer and decodes it again,
 * so a moved or widened field shows up at once. The name tests cover the slots of one length byte
 * and ten characters, and the last table covers how larger numbers are cut to 16 or 8 bits.
 * Existing settings files depend on these offsets, so a failing row means such files would be read
 * differently.
 */
#include "store/settings_record.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// One field set on an otherwise zero record, and the only bytes it may change.
struct FieldCase {
  const char* name;
  void (*set)(TSettingsRecord&);
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

class RecordLayout : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RecordLayout, FieldLandsAtItsOffsetLittleEndianAndReadsBack) {
  TSettingsRecord record;
  GetParam().set(record);
  const SettingsBytes encoded = EncodeSettings(record);

  // The expected buffer is zero except for the row's bytes, so a field that spills into a
  // neighbour fails as surely as one at the wrong offset.
  SettingsBytes expected{};
  std::copy(GetParam().bytes.begin(), GetParam().bytes.end(),
            expected.begin() + static_cast<std::ptrdiff_t>(GetParam().offset));
  EXPECT_EQ(encoded, expected);
  EXPECT_EQ(DecodeSettings(encoded), record);
}

// Offsets follow from the sizes: six two-byte values fill 0 to 11, so SliderMin starts at 12 and
// SliderMax at 24, which puts SliderMax[5] at 24 + 5 * 2 = 34. Names start at 54, so JointName[5]
// is at 54 + 5 * 11 = 109. The last byte in the two name rows lies beyond the name's length and
// must still survive the round trip.
INSTANTIATE_TEST_SUITE_P(
    Settings, RecordLayout,
    ::testing::Values(
        FieldCase{
            "DefaultPose1", [](TSettingsRecord& r) { r.DefaultPose[0] = 0x1234; }, 0, {0x34, 0x12}},
        FieldCase{"DefaultPose6",
                  [](TSettingsRecord& r) { r.DefaultPose[5] = 0xA1B2; },
                  10,
                  {0xB2, 0xA1}},
        FieldCase{
            "SliderMin1", [](TSettingsRecord& r) { r.SliderMin[0] = 0x0102; }, 12, {0x02, 0x01}},
        FieldCase{
            "SliderMax6", [](TSettingsRecord& r) { r.SliderMax[5] = 0xFFFE; }, 34, {0xFE, 0xFF}},
        FieldCase{"SliderPosition1",
                  [](TSettingsRecord& r) { r.SliderPosition[0] = 1600; },
                  36,
                  {0x40, 0x06}},
        FieldCase{"LowerLimit", [](TSettingsRecord& r) { r.LowerLimit = 400; }, 48, {0x90, 0x01}},
        FieldCase{"UpperLimit", [](TSettingsRecord& r) { r.UpperLimit = 2800; }, 50, {0xF0, 0x0A}},
        FieldCase{"SpeedIndex", [](TSettingsRecord& r) { r.SpeedIndex = 255; }, 52, {0xFF}},
        FieldCase{"PortNumber", [](TSettingsRecord& r) { r.PortNumber = 3; }, 53, {0x03}},
        FieldCase{
            "JointName1",
            [](TSettingsRecord& r) { r.JointName[0] = {2, 'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0xEE}; },
            54,
            {2, 'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0xEE}},
        FieldCase{
            "JointName6",
            [](TSettingsRecord& r) { r.JointName[5] = {1, 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}; },
            109,
            {1, 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}},
        FieldCase{"AutoMode", [](TSettingsRecord& r) { r.AutoMode = 1; }, 120, {0x01}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JointName, ReadsAtMostTenCharacters) {
  // The length byte claims 12 but the slot has room for ten characters, so reading must stop at
  // ten and not run into the next field.
  NameSlot slot{12, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  EXPECT_EQ(JointNameText(slot), "ABCDEFGHIJ");
  slot[0] = 3;
  EXPECT_EQ(JointNameText(slot), "ABC");
  slot[0] = 0;
  EXPECT_EQ(JointNameText(slot), "");
}

TEST(JointName, SetRewritesLengthAndCharactersOnly) {
  NameSlot slot;
  // The 0xEE fill makes every written byte visible. "Knee" changes the length and four characters,
  // and the six bytes after them must stay, since they are part of what is stored.
  slot.fill(0xEE);
  SetJointName(slot, "Knee");
  EXPECT_EQ(slot, (NameSlot{4, 'K', 'n', 'e', 'e', 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

  // This name has 17 characters; the first ten are kept and the length byte says 10, not 17.
  SetJointName(slot, "Right thigh joint");
  EXPECT_EQ(slot, (NameSlot{10, 'R', 'i', 'g', 'h', 't', ' ', 't', 'h', 'i', 'g'}));
  EXPECT_EQ(JointNameText(slot), "Right thig");
}

TEST(JointName, KeepsBytesAboveAsciiUnchanged) {
  NameSlot slot{};
  SetJointName(slot, "\xC1\xE5\xE4\xF0\xEE");  // a Cyrillic name in the ANSI code page
  EXPECT_EQ(JointNameText(slot), "\xC1\xE5\xE4\xF0\xEE");
}

struct StoredCase {
  const char* name;
  long long value;
  unsigned expected16;
  unsigned expected8;
};

class StoredBits : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredBits, KeepsOnlyTheLowBits) {
  EXPECT_EQ(Stored16(GetParam().value), GetParam().expected16);
  EXPECT_EQ(Stored8(GetParam().value), GetParam().expected8);
}

// Values wrap instead of being clamped: 70000 - 65536 = 4464, which is 0x1170 and so 0x70 in eight
// bits, and 300 - 256 = 44. A value of -1 turns into all ones, 65535 or 255.
INSTANTIATE_TEST_SUITE_P(Settings, StoredBits,
                         ::testing::Values(StoredCase{"Zero", 0, 0, 0},
                                           StoredCase{"Position", 2800, 2800, 0xF0},
                                           StoredCase{"Largest16", 65535, 65535, 255},
                                           StoredCase{"Beyond16", 70000, 4464, 0x70},
                                           StoredCase{"PortBeyond8", 300, 300, 44},
                                           StoredCase{"NoSelection", -1, 65535, 255}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik
