// DecodeSettings on any 121 bytes: every byte of the record is significant, so decoding and
// encoding again must give the bytes back, and a name never reads longer than a slot allows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "store/settings_record.h"

using tarvik::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Shorter inputs are padded with zeros, as a short file's record is; longer ones are cut.
  tarvik::SettingsBytes bytes{};
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());

  const tarvik::TSettingsRecord record = tarvik::DecodeSettings(bytes);
  Require(tarvik::EncodeSettings(record) == bytes, "encode(decode(bytes)) == bytes");

  for (const tarvik::NameSlot& slot : record.JointName) {
    const std::string name = tarvik::JointNameText(slot);
    Require(name.size() <= tarvik::kJointNameMax, "a name is at most ten characters");
    tarvik::NameSlot rewritten = slot;
    tarvik::SetJointName(rewritten, name);
    Require(tarvik::JointNameText(rewritten) == name, "a name stored again reads the same");
    Require(std::equal(slot.begin() + 1 + static_cast<std::ptrdiff_t>(name.size()), slot.end(),
                       rewritten.begin() + 1 + static_cast<std::ptrdiff_t>(name.size())),
            "storing a name keeps the bytes after it");
  }
  return 0;
}
