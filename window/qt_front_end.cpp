#include "window/qt_front_end.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <iostream>

#include "panel/front_end_rules.h"
#include "window/ansi_text.h"
#include "window/clipboard.h"
#include "window/file_name_text.h"
#include "window/form_dialog.h"
#include "window/model_file_dialog.h"

namespace tarvik::window {
namespace {

// Message boxes draw CR LF as two breaks or a stray glyph; the panel's texts use it for one. A
// message names files by the system's bytes, UTF-8 here, inside text of the panel's code page:
// one that reads whole as UTF-8 is read so, any other as the panel's code page.
QString BoxText(const std::string& ansi) {
  QString text = FileNameText(tarvik::BoxText(ansi));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

void QtFrontEnd::CopyToClipboard(const std::string& ansiText) {
  // A clipboard held by another program leaves it as it was, and nothing is shown.
  CopyTextToClipboard(ansiText);
}

std::optional<std::filesystem::path> QtFrontEnd::AskFileName(
    FileUse use, const std::filesystem::path& startFolder, const std::filesystem::path& offered) {
  if (!asking_) {
    return std::nullopt;
  }
  PrepareModal();
  const ModelFileUse modelUse = use == FileUse::kOpen ? ModelFileUse::kOpen : ModelFileUse::kSave;
  const std::string_view title = use == FileUse::kOpen ? kLoadModelsTitle : kSaveModelsTitle;
  return AskModelFile(window_,
                      QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())),
                      modelUse, startFolder, offered);
}

bool QtFrontEnd::RunForm(DialogForm& form) { return RunFormDialog(window_, form); }

void QtFrontEnd::ShowError(const std::string& text) {
  if (!asking_) {
    std::cerr << "tarvik: " << BoxText(text).toStdString() << '\n';
    return;
  }
  PrepareModal();
  QMessageBox::critical(Owner(), Title(), BoxText(text));
}

std::optional<bool> QtFrontEnd::AskEndAnyway(const std::string& question) {
  if (!asking_) {
    return std::nullopt;
  }
  PrepareModal();
  QMessageBox box(QMessageBox::Warning, Title(), BoxText(question),
                  QMessageBox::Yes | QMessageBox::No, Owner());
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtFrontEnd::ShowAbout(const std::string& title, const std::string& text) {
  if (!asking_) {
    return;
  }
  PrepareModal();
  QMessageBox box(QMessageBox::Information, FromAnsi(title), BoxText(text), QMessageBox::Ok,
                  Owner());
  box.exec();
}

void QtFrontEnd::LeaveEventLoop(int exitCode) { QCoreApplication::exit(exitCode); }

QWidget* QtFrontEnd::Owner() const {
  // A box owned by a window not yet shown would be placed over where that window has not been
  // put yet; on its own, it stands in the middle of the screen, where the window will.
  return window_ != nullptr && window_->isVisible() ? window_.data() : nullptr;
}

QString QtFrontEnd::Title() const {
  return window_ != nullptr ? window_->windowTitle() : QCoreApplication::applicationName();
}

}  // namespace tarvik::window
