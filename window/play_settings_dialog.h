#pragma once
// The "Play Settings..." dialog: the default time, in-between frames and their easing, and the
// loop, with the motion's length following what is typed.

#include <QString>
#include <QWidget>

#include <optional>

#include "panel/time_questions.h"

namespace tarvik::window {

// Modal; nothing when the user cancels.
std::optional<PlaySettings> AskPlaySettings(QWidget* parent, const QString& title,
                                            const PlaySettingsQuestion& question);

}  // namespace tarvik::window
