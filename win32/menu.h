#pragma once
// The menu bar with its shortcuts, built from the panel's command table: the bar, and the
// accelerator table that lets the shortcuts win over the focused control.

#include <windows.h>

#include <optional>

#include "panel/commands.h"

namespace tarvik::win32 {

// The command identifier of a menu item is this plus its Command's value.
inline constexpr WORD kFirstMenuCommand = 200;

// The command of a menu item's identifier; nothing when it is none of the menu's.
std::optional<Command> CommandOfMenuItem(WORD id);
WORD MenuItemOf(Command command);
// The command identifier of the item of that name; 0 when there is none.
WORD MenuCommandOf(const char* name);

struct MenuBar {
  HMENU bar;
  HACCEL accelerators;
};
MenuBar BuildMenuBar();

}  // namespace tarvik::win32
