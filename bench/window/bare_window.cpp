// The reference for the start figures: the least a Qt 6 Widgets program of the same window size
// pays, with the same ready report.

#include <QApplication>
#include <QWidget>

#include "panel/layout.h"
#include "window/ready_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(tarvik::kClientWidth, tarvik::kClientHeight);
  tarvik::window::ReportReadyIfAsked(window);
  window.show();
  return QApplication::exec();
}
