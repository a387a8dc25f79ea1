// The program: one window over the panel, run until the exit sequence ends it.

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "panel/main.h"
#include "window/command_line.h"
#include "window/identity.h"
#include "window/look.h"
#include "window/main_window.h"
#include "window/qt_front_end.h"
#include "window/ready_probe.h"

namespace {

// For the documentation's pictures: saves the window as drawn once shown, then leaves without
// the exit sequence, so no file of the program folder is touched.
void ScheduleScreenshot(QWidget& window) {
  const QByteArray path = qgetenv("TARVIK_SCREENSHOT");
  if (path.isEmpty()) {
    return;
  }
  constexpr int kSettleMs = 400;
  QTimer::singleShot(kSettleMs, &window, [&window, path] {
    const bool saved = window.grab().save(QFile::decodeName(path), "PNG");
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = tarvik::window::AnswerWithoutWindow(
          std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
    return *answered;
  }
  int code = 0;
  {
    QApplication app(argc, argv);
    tarvik::window::ApplyLook();
    tarvik::window::SetIdentity();

    // QApplication has taken its own options out of argv by now.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // From the system rather than from Qt, which gives the folder as text in the wrong code page
    // on Windows.
    tarvik::window::QtFrontEnd frontEnd(tarvik::DataFolder(), arguments);
    {
      tarvik::TForm1 form(frontEnd);
      tarvik::window::MainWindow window(form, frontEnd);
      tarvik::window::ReportReadyIfAsked(window);
      window.Start();
      ScheduleScreenshot(window);
      code = QApplication::exec();
    }
    // The window and the panel are gone; destroying `app` now hands a clipboard this program
    // owns to the clipboard manager, so copied poses outlive the process.
  }
  return code;
}
