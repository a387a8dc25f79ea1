#pragma once
// The "Pose Time..." dialog: the selected line's time, or every line's, or the default time
// instead, with the motion's length following what is typed.

#include <QString>
#include <QWidget>

#include <optional>

#include "panel/time_questions.h"

namespace tarvik::window {

// Modal; nothing when the user cancels.
std::optional<PoseTimeChoice> AskPoseTime(QWidget* parent, const QString& title,
                                          const PoseTimeQuestion& question);

}  // namespace tarvik::window
