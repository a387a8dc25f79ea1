#pragma once
// The "Play Settings..." dialog: the default time, in-between frames and their easing, and the
// loop.

#include <QString>
#include <QWidget>

#include <optional>

#include "store/play_settings.h"

namespace tarvik::window {

// Modal; nothing when the user cancels.
std::optional<PlaySettings> AskPlaySettings(QWidget* parent, const QString& title,
                                            const PlaySettings& current);

}  // namespace tarvik::window
