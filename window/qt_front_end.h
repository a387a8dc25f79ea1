#pragma once
// The panel's front end on Qt: message boxes, file dialogs and the clipboard, all owned by the
// one window, and the end of the process as leaving the event loop.

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "panel/desktop_front_end.h"

namespace tarvik::window {

class QtFrontEnd : public tarvik::DesktopFrontEnd {
 public:
  using DesktopFrontEnd::DesktopFrontEnd;

  // Boxes and dialogs are owned by `window` and take its caption as their title.
  void SetWindow(QWidget* window) { window_ = window; }

  void CopyToClipboard(const std::string& ansiText) override;

  void ShowError(const std::string& text) override;
  void ShowAbout(const std::string& title, const std::string& text) override;
  std::optional<bool> AskEndAnyway(const std::string& question) override;

  // From now on nothing waits for the user: an error text goes to standard error instead of a
  // box, About shows nothing and a file dialog is cancelled. For an end that no one may be
  // there to answer, such as a stop signal at logout.
  void StopAsking() { asking_ = false; }

 private:
  std::optional<std::filesystem::path> AskFileName(FileUse use,
                                                   const std::filesystem::path& startFolder,
                                                   const std::filesystem::path& offered) override;
  // Leaves every running event loop; main then returns the code through the normal end of the
  // application object, which also hands an owned clipboard over to the clipboard manager.
  bool RunForm(DialogForm& form) override;
  void LeaveEventLoop(int exitCode) override;
  [[nodiscard]] QString Title() const;
  // What boxes and dialogs are owned by: the window once it is shown.
  [[nodiscard]] QWidget* Owner() const;

  QPointer<QWidget> window_;
  bool asking_ = true;
};

}  // namespace tarvik::window
