#include "window/identity.h"

#include <QApplication>
#include <QIcon>

namespace tarvik::window {

void SetIdentity() {
  QIcon icon;
  // PNG, which Qt reads itself; an SVG would load the image-format plugin at every start. With
  // its size given, a file is read only when the window is shown, not here; on X11 every size is
  // then decoded and sent to the window manager, which scales the icon itself, so two will do (the
  // desktop entry names the installed icons for larger uses).
  for (const int size : {48, 64}) {
    icon.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvik.Controller"));
}

}  // namespace tarvik::window
