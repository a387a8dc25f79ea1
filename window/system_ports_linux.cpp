// Linux lists its serial devices in /dev: USB adapters as ttyUSB<n>, CDC devices as ttyACM<n>,
// and udev's stable names of both under serial/by-id. Built-in UARTs (ttyS<n>) are left out:
// the kernel makes a node for each possible one whether a port is there or not.

#include "window/system_ports.h"

namespace tarvik::window {

QStringList SystemPortNames(const std::filesystem::path& deviceFolder) {
  QStringList names;
  names << EntriesStartingWith(deviceFolder, "ttyUSB", false);
  names << EntriesStartingWith(deviceFolder, "ttyACM", false);
  names << EntriesStartingWith(deviceFolder / "serial" / "by-id", "", false);
  return names;
}

}  // namespace tarvik::window
