#pragma once
// Every command: the menu it stands in, its item's name and caption, its keys, whether it is
// the menu's bold default item, its push button's caption, when its item is greyed or checked,
// and the handler that runs it. No toolkit: each front end builds its menu bar, its accelerators
// and the keys that win inside fields by one loop over this table, as it builds its controls from
// panel/layout.h; TForm1::Run calls the row's handler, and TForm1::CommandEnabled and
// CommandChecked ask the row.
//
// A new command is a value of Command above kCount, one row in panel/commands.cpp and its handler
// in TForm1; a value without a row does not build.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

class TForm1;

// The first thirteen are the push buttons, in the order of their form names: Command::Exit is
// "Button1", Command::ReWrite "Button13". The others are menu items only.
enum class Command {
  Exit,            // "Exit": stores everything and ends
  Record,          // "Record": the value fields' pose appended to the list
  Default,         // "Default": every joint to the default pose
  Connect,         // "Conect"
  Disconnect,      // "Disconect"
  Clear,           // "Clear": empties the list
  Delete,          // "Delete": the selected line
  CopyOne,         // "Copy One": the selected line to the clipboard
  CopyAll,         // "Copy All": every line to the clipboard
  Top,             // "TOP  ": moves the selected line up one place
  SaveModel,       // "Save": the list to a model file
  LoadModel,       // "Load": a model file into the list
  ReWrite,         // "ReWrite": the selected line replaced by the value fields' pose
  Undo,            // the list as it was before its last change
  Redo,            // the change undone last made again
  Play,            // the list played on the robot from the selected line, or the play stopped
  Stop,            // the play under way stopped
  PlaySettings,    // the play's pace asked for
  About,           // the program's name and address
  PlayFromStart,   // the list played from its first line whatever is selected
  PoseTime,        // the selected line's time, or every line's, asked for
  Motion,          // the plot of the list over time, in a window beside
  Insert,          // the value fields' pose as a new line above the selected one
  Duplicate,       // a copy of the selected line below it
  MoveUp,          // the selected line one place up
  MoveDown,        // the selected line one place down
  Mirror,          // the sliders' pose left for right
  MirrorOpposite,  // Mirror's direction: each offset with its sign turned, or not
  Robot,           // the robot drawn in the pose shown, in a window beside
  RobotSetup,      // the robot's body asked for
  SetTime,         // the time of every line of the range chosen in the Motion window, asked for
  MirrorLines,     // mirrored copies of the range's lines after it, their times kept
  DuplicateLines,  // copies of the range's lines after it
  DeleteLines,     // the range's lines taken out
  kCount,          // not a command: how many there are
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::kCount);
// The commands that have a push button, Button1..Button13.
inline constexpr std::array<Command, 13> kCommands = {
    Command::Exit,      Command::Record,    Command::Default, Command::Connect, Command::Disconnect,
    Command::Clear,     Command::Delete,    Command::CopyOne, Command::CopyAll, Command::Top,
    Command::SaveModel, Command::LoadModel, Command::ReWrite};

// A key as the user presses it: modifiers and one key.
enum KeyModifier : unsigned char { kCtrl = 1, kShift = 2, kAlt = 4 };
enum class NamedKey : unsigned char { None, F1, Up, Down };
struct Key {
  unsigned char modifiers = 0;  // KeyModifier bits
  // A letter 'A'..'Z' or a digit '0'..'9'; 0 with a named key.
  char character = 0;
  NamedKey named = NamedKey::None;

  [[nodiscard]] constexpr bool Empty() const { return character == 0 && named == NamedKey::None; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};
constexpr Key Ctrl(char character) { return {kCtrl, character}; }
constexpr Key CtrlShift(char character) { return {kCtrl | kShift, character}; }
constexpr Key Alt(NamedKey named) { return {kAlt, 0, named}; }
constexpr Key Plain(NamedKey named) { return {0, 0, named}; }

// The key as a menu shows it beside the caption: "Ctrl+Shift+Z", "Alt+Up", "F1"; empty for none.
std::string KeyText(const Key& key);

// The menu bar's menus, in their order on the bar.
enum class MenuId { File, Port, Edit, Copy, Help };
struct Menu {
  std::string_view name;  // the form's name, "F1"
  std::string_view caption;
};
// Each caption's "&" marks its access key: Alt+F, Alt+P, Alt+E, Alt+C, Alt+H open the menus.
inline constexpr std::array<Menu, 5> kMenus = {{
    {"F1", "&File"},
    {"Port1", "&Port"},
    {"Edit17", "&Edit"},
    {"Copy1", "&Copy"},
    {"Help1", "&Help"},
}};

struct CommandRow {
  Command command;
  // Nothing for a command that only its push button runs.
  std::optional<MenuId> menu{};
  std::string_view name{};  // the item's form name, "LoadModels1"
  std::string_view caption{};
  // The first is the one the menu shows; an empty key is none.
  std::array<Key, 2> keys{};
  // Drawn in bold, as the menu's default item.
  bool isDefault = false;
  // A separator line stands above the item.
  bool separatorBefore = false;
  // The caption of its push button; empty for a command that has none.
  std::string_view button{};
  // Whether its item can be chosen now; nullptr for always.
  bool (*enabled)(const TForm1& form) = nullptr;
  // Whether its item shows a check mark now; nullptr for an item that never does.
  bool (*checked)(const TForm1& form) = nullptr;
  void (TForm1::*handler)() = nullptr;

  [[nodiscard]] constexpr bool Checkable() const { return checked != nullptr; }
};

// Every command, the menu items' in the order of their menu's items.
std::span<const CommandRow> CommandTable();
// The row of a command; every command has one.
const CommandRow& CommandRowOf(Command command);
// The row of a menu item's form name; nullptr when no item has it.
const CommandRow* FindCommandRow(std::string_view name);
// The command whose menu item has that key, which wins over a field's own use of it; nothing
// for a key no item has.
std::optional<Command> CommandOfKey(const Key& key);

}  // namespace tarvik
