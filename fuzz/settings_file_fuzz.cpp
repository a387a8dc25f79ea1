// LoadOrCreateSettings on a "config.dt" of any content and length, in a folder of its own. A file
// shorter than one record must fail with the short-file error and keep what it held; any other
// file must load as its first 121 bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "fuzz/check.h"
#include "store/settings_file.h"
#include "store/settings_record.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

using tarvik::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string name = (std::filesystem::temp_directory_path() / "fuzz-settings-XXXXXX").string();
  Require(::mkdtemp(name.data()) != nullptr, "a scratch folder can be made");
  Folder() = name;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(Folder() / tarvik::kSettingsFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(out.good(), "the input can be written as the file");
  }

  tarvik::SettingsBytes expected{};
  std::copy_n(data, std::min(size, expected.size()), expected.begin());

  tarvik::TSettingsRecord settings = tarvik::DefaultSettings();
  std::string error;
  try {
    tarvik::LoadOrCreateSettings(Folder(), settings);
  } catch (const tarvik::Error& e) {
    error = e.what();
  }
  if (size < tarvik::kSettingsRecordSize) {
    Require(error == "Read beyond end of file\n" + (Folder() / tarvik::kSettingsFileName).string(),
            "a short file fails as too short, naming the file");
  } else {
    Require(error.empty(), "a whole record loads");
  }
  Require(tarvik::EncodeSettings(settings) == expected, "the record holds the file's bytes");
  return 0;
}
