#pragma once
// What the panel needs from whatever shows it: the window, the tests, any other front end. Texts
// crossing here are single-byte ANSI as the panel holds them; converting them for display is the
// front end's job.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "motion/play_settings.h"
#include "motion/robot_body.h"
#include "panel/time_questions.h"

namespace tarvik {

class FrontEnd {
 public:
  FrontEnd() = default;
  virtual ~FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;
  FrontEnd(FrontEnd&&) = delete;
  FrontEnd& operator=(FrontEnd&&) = delete;

  // The program's folder, where "config.dt", "TMP" and "Models" live: the folder of its file, or
  // the per-user folder for a copy whose own folder it cannot write (base/data_folder.h).
  [[nodiscard]] virtual std::filesystem::path ProgramFolder() const = 0;
  // The arguments after the program's name.
  [[nodiscard]] virtual std::vector<std::string> CommandLine() const = 0;

  // Hands the text to the clipboard as ANSI text; nothing is ever read back.
  virtual void CopyToClipboard(const std::string& ansiText) = 0;

  // Modal file dialogs starting in `startFolder` with `previous` (empty until a file has been
  // chosen once) offered; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) = 0;
  virtual std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) = 0;

  // The standard error box.
  virtual void ShowError(const std::string& text) = 0;
  // A modal information box with a single OK button.
  virtual void ShowAbout(const std::string& title, const std::string& text) = 0;

  // The exit could not store: a modal question, `question`, whether to end all the same, No the
  // default. Nothing from a front end that cannot ask; the exit's failure is then shown as any
  // other error.
  virtual std::optional<bool> AskEndAnyway(const std::string& question) {
    static_cast<void>(question);
    return std::nullopt;
  }

  // A modal dialog offering `question.current` for the user to change; nothing when the user
  // cancels. A front end without one never changes the settings.
  virtual std::optional<PlaySettings> AskPlaySettings(const PlaySettingsQuestion& question) {
    static_cast<void>(question);
    return std::nullopt;
  }
  // The "Pose Time..." dialog, likewise; a front end without one never changes a line's time.
  virtual std::optional<PoseTimeChoice> AskPoseTime(const PoseTimeQuestion& question) {
    static_cast<void>(question);
    return std::nullopt;
  }
  // The "Robot Setup..." dialog (panel/robot_setup.h) offering `current`, likewise; a front end
  // without one never changes the body.
  virtual std::optional<RobotBody> AskRobotBody(const RobotBody& current) {
    static_cast<void>(current);
    return std::nullopt;
  }

  // Shows the "Motion" window (panel/motion_view.h), made the first time, and raises it. A front
  // end without one shows nothing.
  virtual void ShowMotion() {}
  // The "Robot" window (panel/robot_view.h), likewise.
  virtual void ShowRobot() {}

  // Ends the process. A front end that unwinds to its event loop instead may return; the panel
  // calls this last and does nothing after it.
  virtual void EndProcess(int exitCode) = 0;
};

}  // namespace tarvik
