// Context for the start figures: the bare reference window with one label and one line edit, the
// least any window that shows text pays. Offscreen, the bare window never loads a font before it
// is ready, so this one shows what text alone adds.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "panel/layout.h"
#include "window/ready_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(tarvik::kClientWidth, tarvik::kClientHeight);
  auto* label = new QLabel(QStringLiteral("SERVO 1"), &window);
  label->move(6, 8);
  auto* field = new QLineEdit(QStringLiteral("1600"), &window);
  field->setGeometry(363, 3, 49, 21);
  tarvik::window::ReportReadyIfAsked(window);
  window.show();
  return QApplication::exec();
}
