/*
 * Tries the ordinary save first, and turns to the rescue folders only when that throws an `Error`.
 * The folders are tried in order until one write succeeds, and each outcome goes to `err`. A
 * successful save returns without calling `EndProcess`; the fallback path ends with it.
 */
#include "window/signal_end.h"

#include <string>
#include <system_error>

#include "base/data_folder.h"
#include "base/error.h"
#include "panel/main.h"
#include "panel/rescue.h"
#include "window/qt_front_end.h"

namespace tarvik::window {

std::vector<std::filesystem::path> RescueRoots() {
  std::vector<std::filesystem::path> roots;
  if (const std::filesystem::path user = UserDataFolder(); !user.empty()) {
    roots.push_back(user / "rescue");
  }
  // The overload taking an error code does not throw, so without a temporary folder the list is
  // just shorter, possibly empty.
  std::error_code error;
  if (const std::filesystem::path temp = std::filesystem::temp_directory_path(error); !error) {
    roots.push_back(temp / "tarvik-rescue");
  }
  return roots;
}

void EndAtStopSignal(TForm1& form, QtFrontEnd& frontEnd, std::ostream& err) {
  // A repeated signal must not start a second save once an exit is under way.
  if (form.ProcessEnding() || frontEnd.ExitCode()) {
    return;
  }
  // This handler is the signal's dispatch point: nobody may be left waiting on an error box.
  std::string failure;
  try {
    form.SaveSETS();
    return;
  } catch (const Error& error) {
    failure = error.what();
  }
  err << "tarvik: stopped by a signal, but the settings and the pose list could not be stored: "
      << failure << '\n';
  bool kept = false;
  for (const std::filesystem::path& root : RescueRoots()) {
    try {
      const std::filesystem::path folder = WriteRescue(form, root);
      err << "tarvik: they are kept in " << folder.string() << " (config.dt and TMP)\n";
      kept = true;
      break;
    } catch (const Error& error) {
      err << "tarvik: they could not be kept in " << root.string() << ": " << error.what() << '\n';
    }
  }
  // Also reached when there was no root to try.
  if (!kept) {
    err << "tarvik: the settings and the pose list are lost\n";
  }
  frontEnd.EndProcess(1);
}

}  // namespace tarvik::window
