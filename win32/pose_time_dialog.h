#pragma once
// The Pose Time dialog, modal over the window: nothing when the user cancels.

#include <windows.h>

#include <optional>
#include <string>

#include "panel/time_questions.h"

namespace tarvik::win32 {

std::optional<PoseTimeChoice> AskPoseTime(HWND owner, const std::wstring& title,
                                          const PoseTimeQuestion& question);

}  // namespace tarvik::win32
