#pragma once
// The panel's front end on Qt: message boxes, file dialogs and the clipboard, all owned by the
// one window, and the end of the process as leaving the event loop.

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panel/front_end.h"
#include "window/model_file_dialog.h"

namespace tarvik::window {

class QtFrontEnd : public tarvik::FrontEnd {
 public:
  QtFrontEnd(std::filesystem::path programFolder, std::vector<std::string> commandLine);

  // Boxes and dialogs are owned by `window` and take its caption as their title.
  void SetWindow(QWidget* window) { window_ = window; }
  // Runs before every modal box or dialog, whose event loop goes on serving the window's timer
  // and port; the window uses it to bring those in step with the panel first.
  std::function<void()> BeforeModal;

  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return programFolder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return commandLine_; }

  void CopyToClipboard(const std::string& ansiText) override;

  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;

  std::optional<PlaySettings> AskPlaySettings(const PlaySettingsQuestion& question) override;
  std::optional<PoseTimeChoice> AskPoseTime(const PoseTimeQuestion& question) override;

  // The window shows its Motion window.
  std::function<void()> OnShowMotion;
  void ShowMotion() override {
    if (OnShowMotion) {
      OnShowMotion();
    }
  }

  void ShowError(const std::string& text) override;
  void ShowAbout(const std::string& title, const std::string& text) override;
  std::optional<bool> AskEndAnyway(const std::string& question) override;

  // Leaves every running event loop; main then returns `exitCode` through the normal end of the
  // application object, which also hands an owned clipboard over to the clipboard manager.
  void EndProcess(int exitCode) override;
  [[nodiscard]] std::optional<int> ExitCode() const { return exitCode_; }

  // From now on nothing waits for the user: an error text goes to standard error instead of a
  // box, About shows nothing and a file dialog is cancelled. For an end that no one may be
  // there to answer, such as a stop signal at logout.
  void StopAsking() { asking_ = false; }

 private:
  std::optional<std::filesystem::path> AskFileName(ModelFileUse use,
                                                   const std::filesystem::path& startFolder,
                                                   const std::filesystem::path& previous);
  [[nodiscard]] QString Title() const;
  // What boxes and dialogs are owned by: the window once it is shown.
  [[nodiscard]] QWidget* Owner() const;
  void PrepareModal() const;

  std::filesystem::path programFolder_;
  std::vector<std::string> commandLine_;
  QPointer<QWidget> window_;
  std::optional<int> exitCode_;
  bool asking_ = true;
};

}  // namespace tarvik::window
