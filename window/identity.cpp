#include "window/identity.h"

#include <QApplication>
#include <QIcon>

namespace tarvik::window {

void SetIdentity() {
  QIcon icon;
  // PNG, which Qt reads itself; an SVG would load the image-format plugin at every start.
  for (const char* size : {"48", "64", "128"}) {
    icon.addFile(QStringLiteral(":/icon/%1.png").arg(QLatin1String(size)));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvik.Controller"));
}

}  // namespace tarvik::window
