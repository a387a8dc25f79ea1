#include "window/look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

namespace tarvik::window {
namespace {

constexpr int kUiPixelSize = 11;
constexpr int kModePixelSize = 19;

bool HasFamily(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString FirstPresent(const QStringList& families) {
  for (const QString& family : families) {
    if (HasFamily(family)) {
      return family;
    }
  }
  return {};
}

}  // namespace

void LoadFonts() {
  if (HasFamily(QStringLiteral("Tahoma"))) {
    return;
  }
  // Debian's fonts-wine puts Tahoma (with Cyrillic) outside fontconfig's folders.
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  }
}

QFont UiFont() {
  QFont font;
  const QString family = FirstPresent(
      {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  if (!family.isEmpty()) {
    font.setFamily(family);
  }
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kUiPixelSize);
  return font;
}

QFont ModeButtonFont() {
  QFont font;
  const QString family =
      FirstPresent({QStringLiteral("Cooper Black"), QStringLiteral("DejaVu Serif"),
                    QStringLiteral("Liberation Serif")});
  if (!family.isEmpty()) {
    font.setFamily(family);
  }
  font.setStyleHint(QFont::Serif);
  font.setWeight(family == QStringLiteral("Cooper Black") ? QFont::Normal : QFont::Black);
  font.setPixelSize(kModePixelSize);
  return font;
}

QPixmap GlossySquare(const QColor& base) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF square(0.5, 0.5, kPictureSize - 1.0, kPictureSize - 1.0);
  constexpr qreal kCorner = 7.0;

  // Body: lit from the top left, darker towards the bottom right edge.
  QRadialGradient body(square.width() * 0.35, square.height() * 0.3, square.width() * 0.9);
  body.setColorAt(0.0, base.lighter(150));
  body.setColorAt(0.55, base);
  body.setColorAt(1.0, base.darker(230));
  painter.setPen(QPen(base.darker(300), 1.0));
  painter.setBrush(body);
  painter.drawRoundedRect(square, kCorner, kCorner);

  // Sheen: a white band over the upper half that fades out downwards.
  const QRectF sheen(4.0, 2.5, kPictureSize - 8.0, kPictureSize * 0.45);
  QLinearGradient gloss(sheen.topLeft(), sheen.bottomLeft());
  gloss.setColorAt(0.0, QColor(255, 255, 255, 200));
  gloss.setColorAt(1.0, QColor(255, 255, 255, 20));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gloss);
  painter.drawRoundedRect(sheen, kCorner - 2.0, kCorner - 2.0);
  return pixmap;
}

QPixmap RedSquare() { return GlossySquare(QColor(0xd0, 0x10, 0x10)); }
QPixmap GreenSquare() { return GlossySquare(QColor(0x10, 0xb0, 0x20)); }

}  // namespace tarvik::window
