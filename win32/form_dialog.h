#pragma once
// Any dialog the panel describes (panel/dialog.h), drawn as a Windows dialog made in memory from
// its rows: each field a control numbered by its row's id, OK and Cancel below, the dialog as
// large as its rows.

#include <windows.h>

#include "panel/dialog.h"

namespace tarvik::win32 {

// Modal over `owner`; true when the user pressed OK, `form` then holding the answer.
bool RunFormDialog(HWND owner, DialogForm& form);

}  // namespace tarvik::win32
