#include "win32/menu.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::win32 {
namespace {

constexpr Shortcut Ctrl(WORD key) { return {FCONTROL, key}; }

constexpr MenuItem ForCommand(const char* name, const wchar_t* caption, const wchar_t* keyText,
                              WORD key, bool isDefault, Command command) {
  return {name, caption, keyText, Ctrl(key), isDefault, command, nullptr, {}};
}

constexpr MenuItem ForHandler(const char* name, const wchar_t* caption, const wchar_t* keyText,
                              Shortcut key, void (TForm1::*handler)(), Shortcut alternative = {}) {
  return {name, caption, keyText, key, false, std::nullopt, handler, alternative};
}

constexpr MenuItem kSeparator{nullptr, nullptr, nullptr, {}, false, std::nullopt, nullptr, {}};

const std::array<MenuItem, 3> kFile = {
    ForCommand("LoadModels1", L"Load Models...", L"Ctrl+M", 'M', true, Command::LoadModel),
    ForCommand("SaveModels1", L"Save Models...", L"Ctrl+Q", 'Q', false, Command::SaveModel),
    ForCommand("Exit1", L"Exit", L"Ctrl+X", 'X', false, Command::Exit),
};
const std::array<MenuItem, 6> kPort = {
    ForCommand("Conect1", L"Conect", L"Ctrl+N", 'N', true, Command::Connect),
    ForCommand("Disconect1", L"Disconect", L"Ctrl+S", 'S', false, Command::Disconnect),
    kSeparator,
    ForHandler("Play1", L"Play", L"Ctrl+P", Ctrl('P'), &TForm1::Play1Click),
    ForHandler("Stop1", L"Stop", L"", {}, &TForm1::Stop1Click),
    ForHandler("PlaySettings1", L"Play Settings...", L"", {}, &TForm1::PlaySettings1Click),
};
const std::array<MenuItem, 8> kEdit = {
    ForCommand("op1", L"Top", L"Ctrl+T", 'T', false, Command::Top),
    ForCommand("Delete1", L"Delete", L"Ctrl+D", 'D', false, Command::Delete),
    ForCommand("Clear1", L"Clear", L"Ctrl+L", 'L', false, Command::Clear),
    ForCommand("Record1", L"Record", L"Ctrl+R", 'R', true, Command::Record),
    ForCommand("ReWrite1", L"ReWrite", L"Ctrl+W", 'W', false, Command::ReWrite),
    kSeparator,
    ForHandler("Undo1", L"Undo", L"Ctrl+Z", Ctrl('Z'), &TForm1::Undo1Click),
    ForHandler("Redo1", L"Redo", L"Ctrl+Y", Ctrl('Y'), &TForm1::Redo1Click,
               {FCONTROL | FSHIFT, 'Z'}),
};
const std::array<MenuItem, 2> kCopy = {
    ForCommand("CopyOne1", L"Copy One", L"Ctrl+O", 'O', false, Command::CopyOne),
    ForCommand("CopyAll1", L"Copy All", L"Ctrl+A", 'A', true, Command::CopyAll),
};
const std::array<MenuItem, 1> kHelp = {
    MenuItem{"About1", L"About", L"F1", {0, VK_F1}, true, std::nullopt, &TForm1::About1Click, {}},
};

const std::array<Menu, 5> kMenus = {{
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
      if (id++ == command && item.name != nullptr) {
        return &item;
      }
    }
  }
  return nullptr;
}

WORD MenuCommandOf(const char* name) {
  WORD id = kFirstMenuCommand;
  for (const Menu& menu : kMenus) {
    for (const MenuItem& item : menu.items) {
      if (item.name != nullptr && std::string_view(item.name) == name) {
        return id;
      }
      ++id;
    }
  }
  return 0;
}

HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  WORD id = kFirstMenuCommand;
  for (const Menu& menu : kMenus) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : menu.items) {
      if (item.name == nullptr) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      } else {
        const std::wstring keyText = item.keyText;
        const std::wstring text =
            keyText.empty() ? std::wstring(item.caption) : item.caption + (L"\t" + keyText);
        AppendMenuW(popup, MF_STRING, id, text.c_str());
        if (item.isDefault) {
          SetMenuDefaultItem(popup, id, FALSE);
        }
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
      for (const Shortcut& key : {item.key, item.alternative}) {
        if (key.key != 0) {
          keys.push_back({static_cast<BYTE>(FVIRTKEY | key.modifiers), key.key, id});
        }
      }
      ++id;
    }
  }
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace tarvik::win32
