#include "panel/rescue.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "base/data_folder.h"
#include "base/error.h"
#include "base/moment_name.h"
#include "base/private_folder.h"
#include "panel/main.h"
#include "store/list_file.h"
#include "store/settings_file.h"
#include "store/side_settings.h"

namespace tarvik {
namespace {

constexpr const char* kRescuedFiles = "config.dt, TMP and config.txt";

// A folder no earlier rescue has used: a second one within the same second gets "-2", and so on.
std::filesystem::path NewFolder(const std::filesystem::path& rescueRoot) {
  MakePrivateFolder(rescueRoot);
  std::error_code error;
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
    // Every user shares the temporary folder: the first to make a shared name would own it.
    roots.push_back(temp / PerUserName("tarvik-rescue"));
  }
  return roots;
}

std::optional<std::filesystem::path> TForm1::KeepInRescue(std::string& report) const {
  for (const std::filesystem::path& root : RescueRoots()) {
    try {
      return WriteRescue(*this, root);
    } catch (const Error& error) {
      report += "they could not be kept in " + root.string() + ": " + error.what() + "\n";
    }
  }
  return std::nullopt;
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
  std::string report;
  const std::optional<std::filesystem::path> folder = KeepInRescue(report);
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    err << "tarvik: " << line << '\n';
  }
  if (folder) {
    err << "tarvik: they are kept in " << folder->string() << " (" << kRescuedFiles << ")\n";
  } else {
    err << "tarvik: the settings and the pose list are lost\n";
  }
  frontEnd_.EndProcess(1);
}

void TForm1::ExitOrEndAnyway() {
  // A field to mend refuses the exit with its conversion error, as it always has: the user can
  // put it right. Only what storing refuses is offered to end anyway.
  const TSettingsRecord record = SettingsToStore(true);
  try {
    StoreAndEnd(record);
    return;
  } catch (const Error& error) {
    const std::vector<std::filesystem::path> roots = RescueRoots();
    const std::string where =
        roots.empty() ? std::string("a rescue folder") : roots.front().string();
    const std::string question =
        std::string(error.what()) +
        "\n\nThe settings and the pose list could not be stored. End anyway? They are then "
        "kept in a new folder of " +
        where + " (" + kRescuedFiles + ").";
    const std::optional<bool> answer = frontEnd_.AskEndAnyway(question);
    if (!answer) {
      throw;
    }
    if (!*answer) {
      return;
    }
  }
  std::string report;
  const std::optional<std::filesystem::path> folder = KeepInRescue(report);
  if (!folder) {
    throw Error(
        "The settings and the pose list could not be kept anywhere, so the program stays "
        "open:\n" +
        report);
  }
  frontEnd_.ShowAbout(caption_, "The settings and the pose list are kept in " + folder->string() +
                                    " (" + kRescuedFiles + "). Copy them into " +
                                    programFolder_.string() + " to take them up again.");
  ending_ = true;
  frontEnd_.EndProcess(1);
}

std::filesystem::path WriteRescue(const TForm1& form, const std::filesystem::path& rescueRoot) {
  std::filesystem::path folder = NewFolder(rescueRoot);
  // What the exit would have stored: the panel as it stands, not the record loaded at start.
  const TSettingsRecord record = form.SettingsToStore(false);
  StoreSettings(folder, record);
  SaveListFile(folder / kWorkingListName, form.ListBox1.Lines());
  // Whole, even past what the start reads: the rescue loses nothing; the question that led here
  // said why the file is too long.
  StoreSideSettings(folder, form.SideSettingsToStore(record), SideSettingsSize::kWhole);
  return folder;
}

}  // namespace tarvik
