#pragma once
// The open and save dialogs, from comdlg32 loaded at their first use: the library and those it
// brings in (shell32, ole32 and more) are most of what a start would load beyond the controls,
// and most runs open no dialog.

#include <windows.h>

#include <commdlg.h>

namespace tarvik::win32 {

// GetOpenFileNameW or GetSaveFileNameW; FALSE, as for a cancelled dialog, when comdlg32 cannot
// be loaded.
BOOL AskFileNameDialog(bool save, OPENFILENAMEW& dialog);

}  // namespace tarvik::win32
