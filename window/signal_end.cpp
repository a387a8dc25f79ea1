#include "window/signal_end.h"

#include <string>
#include <system_error>

#include "base/data_folder.h"
#include "base/error.h"
#include "panel/main.h"
#include "panel/rescue.h"
#include "window/qt_front_end.h"

namespace tarvik::window {

std::filesystem::path RescueRoot() {
  const std::filesystem::path user = UserDataFolder();
  if (!user.empty()) {
    return user / "rescue";
  }
  std::error_code error;
  return std::filesystem::temp_directory_path(error) / "tarvik-rescue";
}

void EndAtStopSignal(TForm1& form, QtFrontEnd& frontEnd, std::ostream& err) {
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
  try {
    const std::filesystem::path folder = WriteRescue(form, RescueRoot());
    err << "tarvik: they are kept in " << folder.string() << " (config.dt and TMP)\n";
  } catch (const Error& error) {
    err << "tarvik: nor could they be kept in the rescue folder: " << error.what() << '\n';
  }
  frontEnd.EndProcess(1);
}

}  // namespace tarvik::window
