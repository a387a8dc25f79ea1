// The program: one window over the panel, run until the exit sequence ends it.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/folder_lock.h"
#include "panel/command_line.h"
#include "panel/front_end_rules.h"
#include "panel/main.h"
#include "window/identity.h"
#include "window/look.h"
#include "window/main_window.h"
#include "window/qt_front_end.h"
#include "window/ready_probe.h"

namespace {

// For the documentation's pictures: saves the window as drawn once shown, or the window beside
// it titled TARVIK_SCREENSHOT_WINDOW ("Robot", open at start as config.txt says), then leaves
// without the exit sequence, so no file of the program folder is touched.
void ScheduleScreenshot(QWidget& window) {
  const QByteArray path = qgetenv("TARVIK_SCREENSHOT");
  if (path.isEmpty()) {
    return;
  }
  const QString title = QString::fromUtf8(qgetenv("TARVIK_SCREENSHOT_WINDOW"));
  constexpr int kSettleMs = 400;
  QTimer::singleShot(kSettleMs, &window, [&window, path, title] {
    QWidget* shown = &window;
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (!title.isEmpty() && other->isVisible() && other->windowTitle() == title) {
        shown = other;
      }
    }
    const bool saved =
        (title.isEmpty() || shown != &window) && shown->grab().save(QFile::decodeName(path), "PNG");
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

int RefuseSecondCopy(const std::filesystem::path& folder) {
  const std::u8string utf8 = tarvik::SecondCopyText(folder);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                                         static_cast<qsizetype>(utf8.size()));
  std::cerr << "tarvik: already running in this folder: " << folder.string() << '\n';
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(tarvik::kSecondCopyTitle), text,
                  QMessageBox::Ok);
  tarvik::window::ReportReadyIfAsked(box);
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered =
          tarvik::AnswerWithoutWindow(std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
    return *answered;
  }
  // The user's arguments are the program's alone: Qt would take "-reverse", "-title X" or
  // "-style" out of them and change the window, and shift "-k" from its first place.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int toolkitArgc = 1;
  std::array<char*, 2> toolkitArgv{argv[0], nullptr};
  int code = 0;
  {
    QApplication app(toolkitArgc, toolkitArgv.data());
    tarvik::window::ApplyLook();
    tarvik::window::SetIdentity();

    // The folder tarvik-cli and tarvik-sim use too, by the same rule.
    const std::filesystem::path folder = tarvik::DataFolder();
    // Held until the process ends.
    const tarvik::FolderLock lock(folder);
    if (lock.Busy()) {
      return RefuseSecondCopy(folder);
    }
    tarvik::window::QtFrontEnd frontEnd(folder, arguments);
    {
      tarvik::TForm1 form(frontEnd);
      tarvik::window::MainWindow window(form, frontEnd);
      tarvik::window::ReportReadyIfAsked(window);
      window.Start();
      ScheduleScreenshot(window);
      // Start-up may already have ended the run: a stop signal served by its error box's loop.
      code = frontEnd.ExitCode() ? *frontEnd.ExitCode() : QApplication::exec();
    }
    // The window and the panel are gone; destroying `app` now hands a clipboard this program
    // owns to the clipboard manager, so copied poses outlive the process.
  }
  return code;
}
