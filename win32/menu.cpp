#include "win32/menu.h"

#include <array>
#include <string>
#include <vector>

namespace tarvik::win32 {
namespace {

constexpr std::array<MenuItem, 3> kFile = {{
    {"LoadModels1", L"Load Models...", L"Ctrl+M", FCONTROL, 'M', true, Command::LoadModel},
    {"SaveModels1", L"Save Models...", L"Ctrl+Q", FCONTROL, 'Q', false, Command::SaveModel},
    {"Exit1", L"Exit", L"Ctrl+X", FCONTROL, 'X', false, Command::Exit},
}};
constexpr std::array<MenuItem, 2> kPort = {{
    {"Conect1", L"Conect", L"Ctrl+N", FCONTROL, 'N', true, Command::Connect},
    {"Disconect1", L"Disconect", L"Ctrl+S", FCONTROL, 'S', false, Command::Disconnect},
}};
constexpr std::array<MenuItem, 5> kEdit = {{
    {"op1", L"Top", L"Ctrl+T", FCONTROL, 'T', false, Command::Top},
    {"Delete1", L"Delete", L"Ctrl+D", FCONTROL, 'D', false, Command::Delete},
    {"Clear1", L"Clear", L"Ctrl+L", FCONTROL, 'L', false, Command::Clear},
    {"Record1", L"Record", L"Ctrl+R", FCONTROL, 'R', true, Command::Record},
    {"ReWrite1", L"ReWrite", L"Ctrl+W", FCONTROL, 'W', false, Command::ReWrite},
}};
constexpr std::array<MenuItem, 2> kCopy = {{
    {"CopyOne1", L"Copy One", L"Ctrl+O", FCONTROL, 'O', false, Command::CopyOne},
    {"CopyAll1", L"Copy All", L"Ctrl+A", FCONTROL, 'A', true, Command::CopyAll},
}};
constexpr std::array<MenuItem, 1> kHelp = {{
    {"About1", L"About", L"F1", 0, VK_F1, true, std::nullopt},
}};

constexpr std::array<Menu, 5> kMenus = {{
    {"F1", L"&File", kFile},
    {"Port1", L"Port", kPort},
    {"Edit17", L"&Edit", kEdit},
    {"Copy1", L"Copy", kCopy},
    {"Help1", L"Help", kHelp},
}};

}  // namespace

std::span<const Menu> Menus() { return kMenus; }

const MenuItem* MenuItemOf(WORD command) {
  WORD id = kFirstMenuCommand;
  for (const Menu& menu : kMenus) {
    for (const MenuItem& item : menu.items) {
      if (id++ == command) {
        return &item;
      }
    }
  }
  return nullptr;
}

HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  WORD id = kFirstMenuCommand;
  for (const Menu& menu : kMenus) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : menu.items) {
      const std::wstring text = std::wstring(item.caption) + L"\t" + item.keyText;
      AppendMenuW(popup, MF_STRING, id, text.c_str());
      if (item.isDefault) {
        SetMenuDefaultItem(popup, id, FALSE);
      }
      ++id;
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.caption);
  }
  return bar;
}

HACCEL BuildAccelerators() {
  std::vector<ACCEL> keys;
  WORD id = kFirstMenuCommand;
  for (const Menu& menu : kMenus) {
    for (const MenuItem& item : menu.items) {
      keys.push_back({static_cast<BYTE>(FVIRTKEY | item.modifiers), item.key, id++});
    }
  }
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace tarvik::win32
