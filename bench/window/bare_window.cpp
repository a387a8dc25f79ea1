// The reference for the start figures: the least a Qt 6 Widgets program of the same window size
// pays, with the same ready report.

#include <QApplication>
#include <QWidget>

#include "window/main_window.h"
#include "window/ready_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(tarvik::window::MainWindow::kClientWidth,
                      tarvik::window::MainWindow::kClientHeight);
  tarvik::window::ReportReadyIfAsked(window);
  window.show();
  return QApplication::exec();
}
