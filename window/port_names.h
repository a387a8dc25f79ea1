#pragma once
// The serial devices a user can type into the port field: what is plugged in now, and the "COM"
// links made in the program's folder (the port unit looks there first).

#include <QCompleter>
#include <QStringList>

#include <filesystem>

namespace tarvik::window {

// The system's serial ports (see SystemPortNames), then the folder's COM links; each group
// sorted.
QStringList PresentPortNames(const std::filesystem::path& programFolder,
                             const std::filesystem::path& deviceFolder = "/dev");

// A completer for the port field whose list is read each time the field gains the focus, so
// devices plugged in while the program runs are offered too, and none is looked for at start.
class PortCompleter : public QCompleter {
 public:
  PortCompleter(std::filesystem::path programFolder, QObject* parent);
  void Refresh();

 private:
  std::filesystem::path programFolder_;
};

}  // namespace tarvik::window
