#include "panel/rescue.h"

#include <ostream>
#include <string>
#include <system_error>

#include "base/data_folder.h"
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

std::vector<std::filesystem::path> RescueRoots() {
  std::vector<std::filesystem::path> roots;
  if (const std::filesystem::path user = UserDataFolder(); !user.empty()) {
    roots.push_back(user / "rescue");
  }
  std::error_code error;
  if (const std::filesystem::path temp = std::filesystem::temp_directory_path(error); !error) {
    roots.push_back(temp / "tarvik-rescue");
  }
  return roots;
}

void TForm1::EndAtStopSignal(std::ostream& err) {
  if (ending_) {
    return;
  }
  std::string failure;
  try {
    SaveSETS();
    return;
  } catch (const Error& error) {
    failure = error.what();
  }
  err << "tarvik: stopped by a signal, but the settings and the pose list could not be stored: "
      << failure << '\n';
  bool kept = false;
  for (const std::filesystem::path& root : RescueRoots()) {
    try {
      const std::filesystem::path folder = WriteRescue(*this, root);
      err << "tarvik: they are kept in " << folder.string() << " (config.dt and TMP)\n";
      kept = true;
      break;
    } catch (const Error& error) {
      err << "tarvik: they could not be kept in " << root.string() << ": " << error.what() << '\n';
    }
  }
  if (!kept) {
    err << "tarvik: the settings and the pose list are lost\n";
  }
  frontEnd_.EndProcess(1);
}

std::filesystem::path WriteRescue(const TForm1& form, const std::filesystem::path& rescueRoot) {
  std::filesystem::path folder = NewFolder(rescueRoot);
  StoreSettings(folder, form.Settings);
  SaveListFile(folder / kWorkingListName, form.ListBox1.Lines());
  return folder;
}

}  // namespace tarvik
