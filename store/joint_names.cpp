/*
 * Converts Windows-1251 text to UTF-8 and picks which stored joint names to pass on. SetJointNames
 * tests each name as raw bytes and sends only those that pass through Utf8FromWindows1251. That
 * maps each byte to a code point, the upper half through kUpperHalf, and AppendUtf8 encodes it.
 */
#include "store/joint_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "store/settings_record.h"

namespace tarvik {
namespace {

// The code points of bytes 0x80..0xFF.
constexpr std::array<std::uint16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// There is no four-byte form, so `code` must not exceed 0xFFFF; the 16-bit table entries keep to
// that. 0x0416 takes the middle branch: 0xC0 | 0x10 gives 0xD0, then 0x80 | 0x16 gives 0x96.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6U));
    out += static_cast<char>(0x80 | (code & 0x3FU));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12U));
    out += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
    out += static_cast<char>(0x80 | (code & 0x3FU));
  }
}

}  // namespace

std::string Utf8FromWindows1251(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 2);
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative, pass the test below and miss
    // the table.
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(utf8, byte < 0x80 ? byte : kUpperHalf[byte - 0x80U]);
  }
  return utf8;
}

std::array<std::optional<std::string>, kJointCount> SetJointNames(
    const std::array<std::string, kJointCount>& stored) {
  const TSettingsRecord fresh = DefaultSettings();
  std::array<std::optional<std::string>, kJointCount> set;
  for (std::size_t k = 0; k < stored.size(); ++k) {
    const std::string& name = stored[k];
    // all_of is true for an empty name, so that counts as blank too.
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
    // Looks at every earlier stored name, even one that was itself left out.
    const bool taken = std::any_of(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(k),
                                   [&](const std::string& earlier) { return earlier == name; });
    if (!blank && !taken && name != JointNameText(fresh.JointName[k])) {
      set[k] = Utf8FromWindows1251(name);
    }
  }
  return set;
}

}  // namespace tarvik
