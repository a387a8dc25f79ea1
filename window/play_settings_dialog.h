#pragma once
// The "Play Settings..." dialog: the interval from one pose to the next, the in-between steps and
// the loop.

#include <QString>
#include <QWidget>

#include <optional>

#include "panel/playback.h"

namespace tarvik::window {

// Modal; nothing when the user cancels.
std::optional<PlaySettings> AskPlaySettings(QWidget* parent, const QString& title,
                                            const PlaySettings& current);

}  // namespace tarvik::window
