#include "window/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QProxyStyle>
#include <QRadialGradient>
#include <QStringList>

namespace tarvik::window {
namespace {

constexpr int kUiPixelSize = 11;
constexpr int kModePixelSize = 19;
constexpr int kRowsPerFill = 8;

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

// Fusion on every desktop, since the layout is in fixed pixels; see ExtensionArrow for the one
// thing it draws differently.
class Look final : public QProxyStyle {
 public:
  // The application owns its style, as setStyle would make it anyway.
  explicit Look(QObject* application) : QProxyStyle(QStringLiteral("Fusion")) {
    setParent(application);
  }

  [[nodiscard]] QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const override {
    switch (icon) {
      case SP_ToolBarHorizontalExtensionButton:
        return ExtensionArrow(Qt::Horizontal);
      case SP_ToolBarVerticalExtensionButton:
        return ExtensionArrow(Qt::Vertical);
      default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
  }
};

}  // namespace

void ApplyLook() {
  // A global menu (Unity, Plasma) would take the menu bar out of the window, and the fixed
  // layout counts it inside.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication::setStyle(new Look(qApp));
  LoadFonts();
  // A widget lays its text out in the application's font before it takes the window's; with
  // both the same, no other face is loaded at start, and tooltips and boxes match the window.
  QApplication::setFont(UiFont());
}

QIcon ExtensionArrow(Qt::Orientation orientation) {
  QIcon icon;
  for (const int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    if (orientation == Qt::Vertical) {
      // Pointing down: the horizontal arrow mirrored about the diagonal.
      painter.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
    }
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const qreal left : {4.0, 8.5}) {
      painter.drawPolyline(QPolygonF{{left, 4.0}, {left + 3.5, 8.0}, {left, 12.0}});
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void LoadFonts() {
  if (HasFamily(QStringLiteral("Tahoma"))) {
    return;
  }
  // Debian's fonts-wine puts Tahoma (with Cyrillic) outside fontconfig's folders. Its bold file
  // has the regular outlines on bold advances, which draws letter-spaced regular text; without it
  // the bold of the menu's default items is the regular face made bold by the font engine.
  QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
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
  // Sheen: a white band over the upper half that fades out downwards.
  const QRectF sheen(4.0, 2.5, kPictureSize - 8.0, kPictureSize * 0.45);
  QLinearGradient gloss(sheen.topLeft(), sheen.bottomLeft());
  gloss.setColorAt(0.0, QColor(255, 255, 255, 200));
  gloss.setColorAt(1.0, QColor(255, 255, 255, 20));

  // Drawn a few rows at a time: Qt's raster engine hands a fill of more than about a hundred spans
  // to worker threads, which would start three threads at every start for these two pictures.
  // Clipping leaves every pixel as one whole fill would make it.
  for (int top = 0; top < kPictureSize; top += kRowsPerFill) {
    painter.setClipRect(0, top, kPictureSize, kRowsPerFill);
    painter.setPen(QPen(base.darker(300), 1.0));
    painter.setBrush(body);
    painter.drawRoundedRect(square, kCorner, kCorner);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(sheen, kCorner - 2.0, kCorner - 2.0);
  }
  return pixmap;
}

QPixmap RedSquare() { return GlossySquare(QColor(0xd0, 0x10, 0x10)); }
QPixmap GreenSquare() { return GlossySquare(QColor(0x10, 0xb0, 0x20)); }

}  // namespace tarvik::window
