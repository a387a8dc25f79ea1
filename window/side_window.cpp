#include "window/side_window.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace tarvik::window {
namespace {

WindowPlace PlaceOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

void PlaceSideWindow(QWidget& window, const QWidget& beside, const std::optional<WindowPlace>& kept,
                     const SideWindowSize& size) {
  SideScreens screens;
  const QRect main = beside.frameGeometry();
  screens.main = PlaceOf(main);
  screens.mainWork = PlaceOf(beside.screen()->availableGeometry());
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.works.push_back(PlaceOf(screen->availableGeometry()));
  }
  // The frame around the drawing area, as the main window has it: this one's is known only once
  // it is shown.
  const QRect inner = beside.geometry();
  screens.frame = {inner.left() - main.left(), inner.top() - main.top(),
                   main.right() - inner.right(), main.bottom() - inner.bottom()};
  const WindowPlace place = SideWindowPlace(kept, screens, size);
  window.setGeometry(place.left, place.top, place.width, place.height);
}

WindowPlace PlaceOf(const QWidget& window) { return PlaceOf(window.geometry()); }

}  // namespace tarvik::window
