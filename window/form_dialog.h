#pragma once
// Any dialog the panel describes (panel/dialog.h), drawn with Qt's widgets: each field a widget
// named for it, OK and Cancel below.

#include <QWidget>

#include "panel/dialog.h"

namespace tarvik::window {

// Modal over `parent`; true when the user pressed OK, `form` then holding the answer.
bool RunFormDialog(QWidget* parent, DialogForm& form);

}  // namespace tarvik::window
