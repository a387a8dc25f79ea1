#pragma once
// The Play Settings dialog, modal over the window: nothing when the user cancels.

#include <windows.h>

#include <optional>
#include <string>

#include "store/play_settings.h"

namespace tarvik::win32 {

std::optional<PlaySettings> AskPlaySettings(HWND owner, const std::wstring& title,
                                            const PlaySettings& current);

}  // namespace tarvik::win32
