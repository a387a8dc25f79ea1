#include "panel/rescue.h"

#include <string>
#include <system_error>

#include "base/error.h"
#include "base/moment_name.h"
#include "panel/main.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {
namespace {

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
