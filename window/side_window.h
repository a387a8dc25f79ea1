#pragma once
// What the windows beside the main one (Motion, Robot) share: where each first stands.

#include <QWidget>

#include <optional>

#include "panel/window_place.h"

namespace tarvik::window {

// Puts `window` where the panel kept its drawing area when a screen still shows it, else beside
// `beside` at its usual size (SideWindowPlace).
void PlaceSideWindow(QWidget& window, const QWidget& beside, const std::optional<WindowPlace>& kept,
                     const SideWindowSize& size);

// The window's drawing area on the screen, as the panel keeps it.
WindowPlace PlaceOf(const QWidget& window);

}  // namespace tarvik::window
