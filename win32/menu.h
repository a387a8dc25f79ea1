#pragma once
// The menu bar with its shortcuts: the items, the bar built from them, and the accelerator table
// that lets the shortcuts win over the focused control.

#include <windows.h>

#include <optional>
#include <span>

#include "panel/main.h"

namespace tarvik::win32 {

struct MenuItem {
  const char* name;
  const wchar_t* caption;
  const wchar_t* keyText;
  BYTE modifiers;  // FCONTROL or 0
  WORD key;        // a virtual key
  bool isDefault;  // drawn in bold
  // None: About.
  std::optional<Command> command;
};

struct Menu {
  const char* name;
  const wchar_t* caption;
  std::span<const MenuItem> items;
};

// The command identifiers of the items: the first one's, then one more for each item in turn.
inline constexpr WORD kFirstMenuCommand = 200;

std::span<const Menu> Menus();
// The item of a command identifier, nullptr when it is none of the menu's.
const MenuItem* MenuItemOf(WORD command);

HMENU BuildMenuBar();
HACCEL BuildAccelerators();

}  // namespace tarvik::win32
