#pragma once
// The panel's front end on Win32: message boxes and file dialogs owned by the one window and
// titled with its caption, the clipboard, and the end of the process as leaving the message loop.

#include <windows.h>

#include <commdlg.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "panel/desktop_front_end.h"

namespace tarvik::win32 {

class WindowFrontEnd : public tarvik::DesktopFrontEnd {
 public:
  using DesktopFrontEnd::DesktopFrontEnd;

  void SetWindow(HWND window) { window_ = window; }

  void CopyToClipboard(const std::string& ansiText) override;

  void ShowError(const std::string& text) override;
  void ShowAbout(const std::string& title, const std::string& text) override;
  std::optional<bool> AskEndAnyway(const std::string& question) override;

 protected:
  // The system's open or save dialog, filled in as `dialog` says; FALSE when it was cancelled.
  virtual BOOL ShowFileDialog(bool save, OPENFILENAMEW& dialog);

 private:
  std::optional<std::filesystem::path> AskFileName(FileUse use,
                                                   const std::filesystem::path& startFolder,
                                                   const std::filesystem::path& offered) override;
  // Posts the quit message; the message loop ends and main returns the code.
  bool RunForm(DialogForm& form) override;
  void LeaveEventLoop(int exitCode) override;
  [[nodiscard]] std::wstring Title() const;

  HWND window_ = nullptr;
};

// The arguments after the program's name, as single-byte text, from the C runtime's split of the
// command line (`__argc`, `__wargv`), which spares the start loading shell32 for it.
std::vector<std::string> CommandLineArguments(int count, const wchar_t* const* words);

}  // namespace tarvik::win32
