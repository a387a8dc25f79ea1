/*
 * Lists device names by scanning folders by prefix and feeds them to a completer that matches
 * anywhere in the name, ignoring case. The completer starts with an empty list and is filled by
 * Refresh.
 */
#include "window/port_names.h"

#include <QStringListModel>

#include <algorithm>
#include <system_error>
#include <utility>

#include "window/system_ports.h"

namespace tarvik::window {

namespace fs = std::filesystem;

// A folder that cannot be read gives an empty list, and an error midway ends the scan with what
// was found so far. The prefix is case-sensitive, and sorting is by text, so "COM10" comes before
// "COM2".
QStringList EntriesStartingWith(const fs::path& folder, std::string_view prefix, bool bareNames) {
  QStringList names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix)) {
      names << QString::fromStdString(bareNames ? name : it->path().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

QStringList PresentPortNames(const fs::path& programFolder, const fs::path& deviceFolder) {
  QStringList names = SystemPortNames(deviceFolder);
  // A link in the program's folder is typed by its bare name; the port unit finds it there.
  names << EntriesStartingWith(programFolder, "COM", true);
  return names;
}

PortCompleter::PortCompleter(fs::path programFolder, QObject* parent)
    : QCompleter(parent), programFolder_(std::move(programFolder)) {
  setModel(new QStringListModel(this));
  setCaseSensitivity(Qt::CaseInsensitive);
  setFilterMode(Qt::MatchContains);
}

void PortCompleter::Refresh() {
  // The cast relies on the constructor having set a QStringListModel; giving the completer another
  // model type would break it.
  static_cast<QStringListModel*>(model())->setStringList(PresentPortNames(programFolder_));
}

}  // namespace tarvik::window
