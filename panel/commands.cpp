/*
 * Holds the table of commands and the lookups into it by command, by item name and by key.
 * CommandTable owns the rows for the life of the program, and the lookups hand out references,
 * pointers or values taken from them. EveryCommandOnce checks the table while compiling, and
 * CommandRowOf relies on that check when it follows its index without testing for null. KeyText
 * stands apart: it only spells a key for display.
 */
#include "panel/commands.h"

#include "base/error.h"
#include "panel/main.h"

namespace tarvik {
namespace {

// Counts the rows of each command in an array indexed by the command's value, then wants each
// count to be exactly 1. A forgotten command leaves a 0 and a repeated one a 2. A row written
// without its command also fails, because the field then becomes 0, which is Exit, and Exit is
// counted twice.
template <std::size_t N>
constexpr bool EveryCommandOnce(const std::array<CommandRow, N>& rows) {
  std::array<int, kCommandCount> seen{};
  for (const CommandRow& row : rows) {
    // kCount equals the size of the array, so using it as an index would go one past the end.
    if (row.command == Command::kCount) {
      return false;
    }
    ++seen[static_cast<std::size_t>(row.command)];
  }
  for (const int count : seen) {
    if (count != 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Builds the text from left to right in the fixed order Ctrl, Shift, Alt, then the key, whatever
// order the bits were combined in. CtrlShift('Z') has modifiers 1 | 2 = 3 and gives
// "Ctrl+Shift+Z". A named key takes precedence: the character is read only when named is None.
std::string KeyText(const Key& key) {
  std::string text;
  if ((key.modifiers & kCtrl) != 0) {
    text += "Ctrl+";
  }
  if ((key.modifiers & kShift) != 0) {
    text += "Shift+";
  }
  if ((key.modifiers & kAlt) != 0) {
    text += "Alt+";
  }
  switch (key.named) {
    case NamedKey::None:
      // Without a key the modifiers already added are dropped too, so a lone Ctrl gives an empty
      // text and not "Ctrl+".
      if (key.character == 0) {
        return {};
      }
      text += key.character;
      break;
    case NamedKey::F1:
      text += "F1";
      break;
    case NamedKey::Up:
      text += "Up";
      break;
    case NamedKey::Down:
      text += "Down";
      break;
  }
  return text;
}

namespace {

// The range commands act while the Motion window has a range of lines chosen.
bool InRange(const TForm1& form) { return form.RangeNow().has_value(); }

}  // namespace

// The span refers to the static array inside, so it and pointers to its rows stay valid after the
// return.
std::span<const CommandRow> CommandTable() {
  using enum Command;
  using enum MenuId;
  // Fields left out take the defaults of CommandRow, such as no menu, empty keys or no condition.
  // The order of the rows matters to the menus, not to CommandRowOf: LoadModel stands first here
  // although Exit is the first value of the enum.
  static constexpr std::array kRows = {
      CommandRow{.command = LoadModel,
                 .menu = File,
                 .name = "LoadModels1",
                 .caption = "Load Models...",
                 .keys = {Ctrl('M')},
                 .isDefault = true,
                 .button = "Load",
                 .handler = &TForm1::Button12Click},
      CommandRow{.command = SaveModel,
                 .menu = File,
                 .name = "SaveModels1",
                 .caption = "Save Models...",
                 .keys = {Ctrl('Q')},
                 .button = "Save",
                 .handler = &TForm1::Button11Click},
      CommandRow{.command = Exit,
                 .menu = File,
                 .name = "Exit1",
                 .caption = "Exit",
                 .keys = {Ctrl('X')},
                 .button = "Exit",
                 .handler = &TForm1::Button1Click},

      CommandRow{.command = Connect,
                 .menu = Port,
                 .name = "Conect1",
                 .caption = "Conect",
                 .keys = {Ctrl('N')},
                 .isDefault = true,
                 .button = "Conect",
                 .handler = &TForm1::Button4Click},
      CommandRow{.command = Disconnect,
                 .menu = Port,
                 .name = "Disconect1",
                 .caption = "Disconect",
                 .keys = {Ctrl('S')},
                 .button = "Disconect",
                 .handler = &TForm1::Button5Click},
      CommandRow{.command = Play,
                 .menu = Port,
                 .name = "Play1",
                 .caption = "Play",
                 .keys = {Ctrl('P')},
                 .separatorBefore = true,
                 .checked = [](const TForm1& form) { return form.Playing(); },
                 .handler = &TForm1::Play1Click},
      CommandRow{.command = PlayFromStart,
                 .menu = Port,
                 .name = "PlayFromStart1",
                 .caption = "Play from Start",
                 .keys = {CtrlShift('P')},
                 .handler = &TForm1::PlayFromStart1Click},
      CommandRow{
          .command = Stop,
          .menu = Port,
          .name = "Stop1",
          .caption = "Stop",
          .enabled = [](const TForm1& form) { return form.Playing() || form.SoftStarting(); },
          .handler = &TForm1::Stop1Click},
      CommandRow{.command = PlaySettings,
                 .menu = Port,
                 .name = "PlaySettings1",
                 .caption = "Play Settings...",
                 .handler = &TForm1::PlaySettings1Click},
      CommandRow{.command = Motion,
                 .menu = Port,
                 .name = "Motion1",
                 .caption = "Motion...",
                 .keys = {Ctrl('G')},
                 .separatorBefore = true,
                 .handler = &TForm1::Motion1Click},
      CommandRow{.command = Robot,
                 .menu = Port,
                 .name = "Robot1",
                 .caption = "Robot...",
                 .keys = {Ctrl('B')},
                 .handler = &TForm1::Robot1Click},
      CommandRow{.command = RobotSetup,
                 .menu = Port,
                 .name = "RobotSetup1",
                 .caption = "Robot Setup...",
                 .handler = &TForm1::RobotSetup1Click},

      CommandRow{.command = Top,
                 .menu = Edit,
                 .name = "op1",
                 .caption = "Top",
                 .keys = {Ctrl('T')},
                 .button = "TOP  ",
                 .handler = &TForm1::Button10Click},
      CommandRow{.command = Delete,
                 .menu = Edit,
                 .name = "Delete1",
                 .caption = "Delete",
                 .keys = {Ctrl('D')},
                 .button = "Delete",
                 .handler = &TForm1::Button7Click},
      CommandRow{.command = Clear,
                 .menu = Edit,
                 .name = "Clear1",
                 .caption = "Clear",
                 .keys = {Ctrl('L')},
                 .button = "Clear",
                 .handler = &TForm1::Button6Click},
      CommandRow{.command = Record,
                 .menu = Edit,
                 .name = "Record1",
                 .caption = "Record",
                 .keys = {Ctrl('R')},
                 .isDefault = true,
                 .button = "Record",
                 .handler = &TForm1::Button2Click},
      CommandRow{.command = ReWrite,
                 .menu = Edit,
                 .name = "ReWrite1",
                 .caption = "ReWrite",
                 .keys = {Ctrl('W')},
                 .button = "ReWrite",
                 .handler = &TForm1::Button13Click},
      CommandRow{.command = Undo,
                 .menu = Edit,
                 .name = "Undo1",
                 .caption = "Undo",
                 .keys = {Ctrl('Z')},
                 .separatorBefore = true,
                 .enabled = [](const TForm1& form) { return form.ListHistory.CanUndo(); },
                 .handler = &TForm1::Undo1Click},
      CommandRow{.command = Redo,
                 .menu = Edit,
                 .name = "Redo1",
                 .caption = "Redo",
                 .keys = {Ctrl('Y'), CtrlShift('Z')},
                 .enabled = [](const TForm1& form) { return form.ListHistory.CanRedo(); },
                 .handler = &TForm1::Redo1Click},
      CommandRow{.command = PoseTime,
                 .menu = Edit,
                 .name = "PoseTime1",
                 .caption = "Pose Time...",
                 .keys = {CtrlShift('T')},
                 .separatorBefore = true,
                 .enabled = [](const TForm1& form) { return form.ListBox1.Count() > 0; },
                 .handler = &TForm1::PoseTime1Click},
      CommandRow{.command = Insert,
                 .menu = Edit,
                 .name = "Insert1",
                 .caption = "Insert",
                 .keys = {Ctrl('I')},
                 .separatorBefore = true,
                 .handler = &TForm1::Insert1Click},
      CommandRow{.command = Duplicate,
                 .menu = Edit,
                 .name = "Duplicate1",
                 .caption = "Duplicate",
                 .keys = {CtrlShift('D')},
                 .handler = &TForm1::Duplicate1Click},
      CommandRow{.command = MoveUp,
                 .menu = Edit,
                 .name = "MoveUp1",
                 .caption = "Move Up",
                 .keys = {Alt(NamedKey::Up)},
                 .handler = &TForm1::MoveUp1Click},
      CommandRow{.command = MoveDown,
                 .menu = Edit,
                 .name = "MoveDown1",
                 .caption = "Move Down",
                 .keys = {Alt(NamedKey::Down)},
                 .handler = &TForm1::MoveDown1Click},
      CommandRow{.command = Mirror,
                 .menu = Edit,
                 .name = "Mirror1",
                 .caption = "Mirror",
                 .keys = {CtrlShift('M')},
                 .separatorBefore = true,
                 .handler = &TForm1::Mirror1Click},
      CommandRow{.command = MirrorOpposite,
                 .menu = Edit,
                 .name = "MirrorOpposite1",
                 .caption = "Mirror Opposite",
                 .checked = [](const TForm1& form) { return form.Body.mirrorOpposite; },
                 .handler = &TForm1::MirrorOpposite1Click},
      CommandRow{.command = SetTime,
                 .menu = Edit,
                 .name = "SetTime1",
                 .caption = "Set Time...",
                 .separatorBefore = true,
                 .enabled = InRange,
                 .handler = &TForm1::SetTime1Click},
      CommandRow{.command = MirrorLines,
                 .menu = Edit,
                 .name = "MirrorLines1",
                 .caption = "Mirror Lines",
                 .enabled = InRange,
                 .handler = &TForm1::MirrorLines1Click},
      CommandRow{.command = DuplicateLines,
                 .menu = Edit,
                 .name = "DuplicateLines1",
                 .caption = "Duplicate Lines",
                 .enabled = InRange,
                 .handler = &TForm1::DuplicateLines1Click},
      CommandRow{.command = DeleteLines,
                 .menu = Edit,
                 .name = "DeleteLines1",
                 .caption = "Delete Lines",
                 .enabled = InRange,
                 .handler = &TForm1::DeleteLines1Click},

      CommandRow{.command = CopyOne,
                 .menu = MenuId::Copy,
                 .name = "CopyOne1",
                 .caption = "Copy One",
                 .keys = {Ctrl('O')},
                 .button = "Copy One",
                 .handler = &TForm1::Button8Click},
      CommandRow{.command = CopyAll,
                 .menu = MenuId::Copy,
                 .name = "CopyAll1",
                 .caption = "Copy All",
                 .keys = {Ctrl('A')},
                 .isDefault = true,
                 .button = "Copy All",
                 .handler = &TForm1::Button9Click},

      CommandRow{.command = About,
                 .menu = Help,
                 .name = "About1",
                 .caption = "About",
                 .keys = {Plain(NamedKey::F1)},
                 .isDefault = true,
                 .handler = &TForm1::About1Click},

      // "Default" has a push button only.
      CommandRow{.command = Default, .button = "Default", .handler = &TForm1::Button3Click},
  };
  // Covers the commands only. Names and keys are not compared here, and the lookups by name and by
  // key return the first row that matches, so a new row needs a name and keys that no other row
  // has.
  static_assert(EveryCommandOnce(kRows), "every command has one row");
  return kRows;
}

// Reads the row from an array of pointers that is filled from CommandTable on the first call and
// kept from then on. Throws Error for a value outside the table, kCount included.
const CommandRow& CommandRowOf(Command command) {
  // Asked for every item at every refresh: found by its value, not by a walk of the table.
  static const std::array<const CommandRow*, kCommandCount> kByCommand = [] {
    std::array<const CommandRow*, kCommandCount> rows{};
    for (const CommandRow& row : CommandTable()) {
      // The command's value is its place in the array, so the order of the table does not matter.
      // Since each command has exactly one row, no entry stays null and none is overwritten.
      rows[static_cast<std::size_t>(row.command)] = &row;
    }
    return rows;
  }();
  const auto index = static_cast<std::size_t>(command);
  // The index is unsigned, so a negative value cast to Command turns into a huge number and is
  // caught by this one test as well.
  if (index >= kCommandCount) {
    throw Error("Command " + std::to_string(static_cast<int>(command)) + " has no row");
  }
  return *kByCommand[index];
}

// Compares the form name exactly, with its case, and not the caption: the item shown as "Top" is
// found as "op1". The pointer is to a row of the static table, so the caller does not free it.
const CommandRow* FindCommandRow(std::string_view name) {
  for (const CommandRow& row : CommandTable()) {
    // Rows without a menu are passed over. The row of Default has an empty name, so without this
    // test an empty name would find it instead of giving nullptr.
    if (row.menu && row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

// Walks the table and compares both key places of each menu row. It does not ask whether the item
// is enabled; a caller that cares has to check that itself.
std::optional<Command> CommandOfKey(const Key& key) {
  // Unused key places in the rows hold an empty key. Without this test an empty key would match
  // the second place of the first row and give LoadModel.
  if (key.Empty()) {
    return std::nullopt;
  }
  for (const CommandRow& row : CommandTable()) {
    // Keys are equal only when the modifiers agree too, so Ctrl+P gives Play and Ctrl+Shift+P
    // gives PlayFromStart. The second place serves commands with two keys: Redo answers to Ctrl+Y
    // and to Ctrl+Shift+Z.
    if (row.menu && (row.keys[0] == key || row.keys[1] == key)) {
      return row.command;
    }
  }
  return std::nullopt;
}

}  // namespace tarvik
