#include "window/port_names.h"

#include <QStringListModel>

#include <algorithm>
#include <system_error>
#include <utility>

namespace tarvik::window {
namespace {

namespace fs = std::filesystem;

// Names in `folder` that start with `prefix`, as `shown(entry)` gives them, sorted.
template <typename Shown>
QStringList Matching(const fs::path& folder, const std::string& prefix, Shown shown) {
  QStringList names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) {
      names << shown(*it);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

QStringList PresentPortNames(const fs::path& programFolder, const fs::path& deviceFolder) {
  const auto fullPath = [](const fs::directory_entry& entry) {
    return QString::fromStdString(entry.path().string());
  };
  QStringList names;
  names << Matching(deviceFolder, "ttyUSB", fullPath);
  names << Matching(deviceFolder, "ttyACM", fullPath);
  names << Matching(deviceFolder / "serial" / "by-id", "", fullPath);
  // A link in the program's folder is typed by its bare name; the port unit finds it there.
  names << Matching(programFolder, "COM", [](const fs::directory_entry& entry) {
    return QString::fromStdString(entry.path().filename().string());
  });
  return names;
}

PortCompleter::PortCompleter(fs::path programFolder, QObject* parent)
    : QCompleter(parent), programFolder_(std::move(programFolder)) {
  setModel(new QStringListModel(this));
  setCaseSensitivity(Qt::CaseInsensitive);
  setFilterMode(Qt::MatchContains);
}

void PortCompleter::Refresh() {
  static_cast<QStringListModel*>(model())->setStringList(PresentPortNames(programFolder_));
}

}  // namespace tarvik::window
