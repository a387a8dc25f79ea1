#pragma once
// The menu bar with its shortcuts: the items, the bar built from them, and the accelerator table
// that lets the shortcuts win over the focused control.

#include <windows.h>

#include <optional>
#include <span>

#include "panel/main.h"

namespace tarvik::win32 {

struct Shortcut {
  BYTE modifiers;  // FCONTROL, FSHIFT or 0
  WORD key;        // a virtual key; 0 for none
};

struct MenuItem {
  const char* name;  // nullptr: a separator
  const wchar_t* caption;
  const wchar_t* keyText;
  Shortcut key;
  bool isDefault;  // drawn in bold
  // A push button's command, or else the handler of an item that has no button.
  std::optional<Command> command;
  void (TForm1::*handler)();
  Shortcut alternative;  // a second key for the same item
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
// The command identifier of the item of that name.
WORD MenuCommandOf(const char* name);

HMENU BuildMenuBar();
HACCEL BuildAccelerators();

}  // namespace tarvik::win32
