#pragma once
// What the front end of either window holds alike, whatever its toolkit: the program's folder and
// command line, the window's hooks before a modal box and for the Motion and Robot windows, the
// name a file dialog offers, the dialogs' forms, and the exit code the run ended with.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panel/dialog.h"
#include "panel/front_end.h"

namespace tarvik {

class DesktopFrontEnd : public FrontEnd {
 public:
  DesktopFrontEnd(std::filesystem::path programFolder, std::vector<std::string> commandLine);

  // Runs before every modal box or dialog, whose loop goes on serving the window's timers and
  // port; the window uses it to bring those in step with the panel first.
  std::function<void()> BeforeModal;
  // The window shows its Motion window, and its Robot window.
  std::function<void()> OnShowMotion;
  std::function<void()> OnShowRobot;

  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return programFolder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return commandLine_; }

  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;

  // Each dialog's form, run by the toolkit's drawing of its description.
  std::optional<PlaySettings> AskPlaySettings(const PlaySettingsQuestion& question) override;
  std::optional<PoseTimeChoice> AskPoseTime(const PoseTimeQuestion& question) override;
  std::optional<RobotBody> AskRobotBody(const RobotBody& current) override;

  void ShowMotion() override;
  void ShowRobot() override;

  // Notes the exit code, then leaves the toolkit's event loop; main returns the code.
  void EndProcess(int exitCode) override;
  [[nodiscard]] std::optional<int> ExitCode() const { return exitCode_; }

 protected:
  enum class FileUse { kOpen, kSave };
  // The toolkit's dialog for `use`, starting in `startFolder` with `offered` (OfferedFileName)
  // as the name; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> AskFileName(
      FileUse use, const std::filesystem::path& startFolder,
      const std::filesystem::path& offered) = 0;
  // The toolkit's modal dialog drawn from `form`'s description; false when the user cancels.
  virtual bool RunForm(DialogForm& form) = 0;
  virtual void LeaveEventLoop(int exitCode) = 0;
  // Each modal box and dialog calls it first.
  void PrepareModal() const;

 private:
  std::filesystem::path programFolder_;
  std::vector<std::string> commandLine_;
  std::optional<int> exitCode_;
};

}  // namespace tarvik
