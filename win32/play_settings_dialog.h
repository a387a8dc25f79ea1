#pragma once
// The Play Settings dialog, modal over the window: nothing when the user cancels.

#include <windows.h>

#include <optional>
#include <string>

#include "panel/time_questions.h"

namespace tarvik::win32 {

std::optional<PlaySettings> AskPlaySettings(HWND owner, const std::wstring& title,
                                            const PlaySettingsQuestion& question);

}  // namespace tarvik::win32
