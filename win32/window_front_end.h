#pragma once
// The panel's front end on Win32: message boxes and file dialogs owned by the one window and
// titled with its caption, the clipboard, and the end of the process as leaving the message loop.

#include <windows.h>

#include <commdlg.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panel/front_end.h"

namespace tarvik::win32 {

class WindowFrontEnd : public tarvik::FrontEnd {
 public:
  WindowFrontEnd(std::filesystem::path programFolder, std::vector<std::string> commandLine);

  void SetWindow(HWND window) { window_ = window; }
  // Runs before every modal box or dialog, whose loop goes on serving the window's timers; the
  // window uses it to bring the screen in step with the panel first.
  std::function<void()> BeforeModal;

  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return programFolder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return commandLine_; }

  void CopyToClipboard(const std::string& ansiText) override;

  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;

  void ShowError(const std::string& text) override;
  void ShowAbout(const std::string& title, const std::string& text) override;
  std::optional<bool> AskEndAnyway(const std::string& question) override;
  std::optional<PlaySettings> AskPlaySettings(const PlaySettingsQuestion& question) override;
  std::optional<PoseTimeChoice> AskPoseTime(const PoseTimeQuestion& question) override;

  // The window shows its Motion window.
  std::function<void()> OnShowMotion;
  void ShowMotion() override {
    if (OnShowMotion) {
      OnShowMotion();
    }
  }

  // Posts the quit message; the message loop ends and main returns `exitCode`.
  void EndProcess(int exitCode) override;
  [[nodiscard]] std::optional<int> ExitCode() const { return exitCode_; }

 protected:
  // The system's open or save dialog, filled in as `dialog` says; FALSE when it was cancelled.
  virtual BOOL ShowFileDialog(bool save, OPENFILENAMEW& dialog);

 private:
  std::optional<std::filesystem::path> AskFileName(bool save,
                                                   const std::filesystem::path& startFolder,
                                                   const std::filesystem::path& previous);
  [[nodiscard]] std::wstring Title() const;
  void PrepareModal() const;

  std::filesystem::path programFolder_;
  std::vector<std::string> commandLine_;
  HWND window_ = nullptr;
  std::optional<int> exitCode_;
};

// The arguments after the program's name, as single-byte text, from the C runtime's split of the
// command line (`__argc`, `__wargv`), which spares the start loading shell32 for it.
std::vector<std::string> CommandLineArguments(int count, const wchar_t* const* words);

}  // namespace tarvik::win32
