#include "window/identity.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace tarvik::window {

void SetIdentity() {
  QIcon icon;
  // The icon's pixels as they are drawn (scripts/icons): an image file would be read through
  // Qt's image-format plugins, each loaded at the start to ask whether it reads the file. On X11
  // every size is sent to the window manager, which scales the icon itself, so two will do (the
  // desktop entry names the installed icons for larger uses).
  for (const int size : {48, 64}) {
    QFile file(QStringLiteral(":/icon/%1.rgba").arg(size));
    if (!file.open(QIODevice::ReadOnly) || file.size() != qint64{4} * size * size) {
      continue;
    }
    const QByteArray pixels = file.readAll();
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                       QImage::Format_RGBA8888);
    // The image only borrows the bytes: the pixmap is its own copy.
    icon.addPixmap(QPixmap::fromImage(image));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvik.Controller"));
}

}  // namespace tarvik::window
