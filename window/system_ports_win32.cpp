// Windows lists the serial ports present in the registry's SERIALCOMM key: one value per port,
// whose data is its name ("COM3").

#include <windows.h>

#include <QString>

#include <algorithm>
#include <array>

#include "window/system_ports.h"

namespace tarvik::window {

QStringList SystemPortNames(const std::filesystem::path& /*deviceFolder*/) {
  QStringList names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return names;
  }
  for (DWORD index = 0;; ++index) {
    std::array<wchar_t, 256> valueName{};
    auto nameLength = static_cast<DWORD>(valueName.size());
    std::array<wchar_t, 256> data{};
    auto dataBytes = static_cast<DWORD>(sizeof(data) - sizeof(wchar_t));
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, valueName.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    if (status == ERROR_MORE_DATA) {
      continue;
    }
    if (status != ERROR_SUCCESS) {
      break;
    }
    if (type == REG_SZ) {
      // The data need not end in a zero; the spare element left at the end provides one.
      names << QString::fromWCharArray(data.data());
    }
  }
  RegCloseKey(key);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarvik::window
