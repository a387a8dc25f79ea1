/*
 * Turns the command table into a menu bar and an accelerator table. An item and its shortcuts
 * share one identifier, the command's value added to a fixed base, so both reach the window as the
 * same WM_COMMAND. CommandOfMenuItem leads from that identifier back to the command.
 */
#include "win32/menu.h"

#include <string>
#include <vector>

#include "win32/text_1251.h"

namespace tarvik::win32 {
namespace {

// FVIRTKEY makes the modifiers match exactly: one left out of the flags must be up. A letter must
// come in upper case, since 's' (0x73) would be VK_F4.
ACCEL Accelerator(const Key& key, WORD id) {
  BYTE flags = FVIRTKEY;
  flags |= (key.modifiers & kCtrl) != 0 ? FCONTROL : 0;
  flags |= (key.modifiers & kShift) != 0 ? FSHIFT : 0;
  flags |= (key.modifiers & kAlt) != 0 ? FALT : 0;
  WORD virtualKey = 0;
  switch (key.named) {
    case NamedKey::None:
      // The virtual keys of letters and digits are their upper-case characters.
      virtualKey = static_cast<WORD>(key.character);
      break;
    case NamedKey::F1:
      virtualKey = VK_F1;
      break;
    case NamedKey::Up:
      virtualKey = VK_UP;
      break;
    case NamedKey::Down:
      virtualKey = VK_DOWN;
      break;
  }
  return {flags, virtualKey, id};
}

}  // namespace

// Compares against identifiers worked out anew, so a control's identifier or a command without a
// menu finds nothing.
std::optional<Command> CommandOfMenuItem(WORD id) {
  for (const CommandRow& row : CommandTable()) {
    if (row.menu && MenuItemOf(row.command) == id) {
      return row.command;
    }
  }
  return std::nullopt;
}

WORD MenuItemOf(Command command) {
  return static_cast<WORD>(kFirstMenuCommand + static_cast<WORD>(command));
}

WORD MenuCommandOf(const char* name) {
  const CommandRow* row = FindCommandRow(name);
  return row != nullptr ? MenuItemOf(row->command) : 0;
}

MenuBar BuildMenuBar() {
  HMENU bar = CreateMenu();
  std::vector<HMENU> popups;
  for (const Menu& menu : kMenus) {
    popups.push_back(CreatePopupMenu());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popups.back()),
                Widen(menu.caption).c_str());
  }
  std::vector<ACCEL> keys;
  for (const CommandRow& row : CommandTable()) {
    if (!row.menu) {
      continue;
    }
    // The menu's value is the index, so kMenus must stand in the order of those values.
    HMENU popup = popups[static_cast<std::size_t>(*row.menu)];
    const WORD id = MenuItemOf(row.command);
    if (row.separatorBefore) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
    // The item's text shows the first key alone; the loop below makes all of them work.
    const std::string keyText = KeyText(row.keys[0]);
    const std::string text =
        keyText.empty() ? std::string(row.caption) : std::string(row.caption) + '\t' + keyText;
    AppendMenuW(popup, MF_STRING, id, Widen(text).c_str());
    if (row.isDefault) {
      SetMenuDefaultItem(popup, id, FALSE);
    }
    for (const Key& key : row.keys) {
      if (!key.Empty()) {
        keys.push_back(Accelerator(key, id));
      }
    }
  }
  return {bar, CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()))};
}

}  // namespace tarvik::win32
