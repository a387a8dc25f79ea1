#include "panel/rescue.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/error.h"
#include "panel/main.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {
namespace {

// "20261224T015500Z", sorting as the moments do.
std::string MomentName() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  std::string name(sizeof "00000000T000000Z", '\0');
  const int length = std::snprintf(
      name.data(), name.size(), "%04d%02u%02uT%02ld%02ld%02ldZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
      static_cast<long>(time.seconds().count()));
  name.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return name;
}

// A folder no earlier rescue has used: a second one within the same second gets "-2", and so on.
std::filesystem::path NewFolder(const std::filesystem::path& rescueRoot) {
  std::error_code error;
  std::filesystem::create_directories(rescueRoot, error);
  const std::string moment = MomentName();
  for (int n = 1;; ++n) {
    std::filesystem::path folder =
        rescueRoot / (n == 1 ? moment : moment + "-" + std::to_string(n));
    if (std::filesystem::create_directory(folder, error)) {
      return folder;
    }
    if (error) {
      throw Error("Cannot create folder \"" + folder.string() + "\". " + error.message());
    }
  }
}

}  // namespace

std::filesystem::path WriteRescue(const TForm1& form, const std::filesystem::path& rescueRoot) {
  std::filesystem::path folder = NewFolder(rescueRoot);
  StoreSettings(folder, form.Settings);
  SaveListFile(folder / kWorkingListName, form.ListBox1.Lines());
  return folder;
}

}  // namespace tarvik
