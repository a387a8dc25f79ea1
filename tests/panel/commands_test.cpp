/*
 * Checks the command table that the menus and push buttons are built on, first for consistency and
 * then against texts written out by hand. The consistency test looks for repeated commands, names
 * and keys and for gaps in the numbering. The menu and button tests then compare the rows in order
 * with literal lists, so a change to the table has to be repeated here to pass. The panel test
 * runs commands on a started form and watches which ones become enabled or checked. The last cases
 * pin down KeyText, whose output the table tests use to compare keys.
 */
#include "panel/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "panel/main.h"
#include "tests/panel/panel_session.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// A row added for a new command must not take another's key or name, nor leave a command
// without its handler: the windows would silently run only one of two commands on that key.
TEST(CommandTable, GivesEveryCommandOneRowAndEveryKeyAndNameOneItem) {
  // Each set collects what earlier rows used. insert().second is false when the value is already
  // there, so a repeated command, name or key fails at the second row that has it.
  std::set<int> commands;
  std::set<std::string> names;
  std::set<std::string> keys;
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(commands.insert(static_cast<int>(row.command)).second);
    EXPECT_NE(row.handler, nullptr);
    // A command outside the menus must carry no name and no key. Skipping the rest also keeps its
    // empty name out of the set, where a second such row would count as a duplicate.
    if (!row.menu) {
      EXPECT_TRUE(row.name.empty() && row.keys[0].Empty() && row.keys[1].Empty());
      continue;
    }
    EXPECT_FALSE(row.name.empty());
    EXPECT_FALSE(row.caption.empty());
    EXPECT_TRUE(names.insert(std::string(row.name)).second);
    // Keys are compared by their text across all rows and both slots, so one that is first choice
    // in one row and alternative in another still collides. Empty slots are passed over because
    // many rows may have them.
    for (const Key& key : row.keys) {
      if (!key.Empty()) {
        EXPECT_TRUE(keys.insert(KeyText(key)).second) << KeyText(key);
      }
    }
    // An alternative key with no key shown would be a key the menu does not tell of.
    EXPECT_FALSE(row.keys[0].Empty() && !row.keys[1].Empty());
  }
  // The commands are the enumeration's values from the first on, with no gap.
  EXPECT_EQ(commands.size(), CommandTable().size());
  // Distinct values as many as the rows, starting at 0 and ending at the row count less one, leave
  // no room for a gap: three rows numbered 0, 1 and 3 would pass the size check but fail on the
  // largest, 3 instead of 2.
  EXPECT_EQ(*commands.begin(), 0);
  EXPECT_EQ(*commands.rbegin(), static_cast<int>(CommandTable().size()) - 1);
  for (const Command button : kCommands) {
    EXPECT_EQ(CommandRowOf(button).command, button);
  }
  // The addresses are compared, not the contents: looking up by name and by command must lead to
  // the very same row.
  EXPECT_EQ(FindCommandRow("Redo1"), &CommandRowOf(Command::Redo));
  EXPECT_EQ(FindCommandRow("Button3"), nullptr);
}

// The menus as the user knows them, item by item in their order: the one list of captions and
// keys. Both windows' menu tests walk the command table, so this is where a key that moved
// shows.
struct MenuItemCase {
  MenuId menu;
  const char* name;
  const char* caption;
  const char* keys;  // KeyText of each key, ", " between them
  bool isDefault;
  bool separatorBefore;
};

// The order counts, since entry i is held against the i-th table row that has a menu. A new or
// moved item needs its entry at the same place here, spelled letter for letter like the table's.
constexpr std::array kMenuItems = {
    MenuItemCase{MenuId::File, "LoadModels1", "Load Models...", "Ctrl+M", true, false},
    MenuItemCase{MenuId::File, "SaveModels1", "Save Models...", "Ctrl+Q", false, false},
    MenuItemCase{MenuId::File, "Exit1", "Exit", "Ctrl+X", false, false},
    MenuItemCase{MenuId::Port, "Conect1", "Conect", "Ctrl+N", true, false},
    MenuItemCase{MenuId::Port, "Disconect1", "Disconect", "Ctrl+S", false, false},
    MenuItemCase{MenuId::Port, "Play1", "Play", "Ctrl+P", false, true},
    MenuItemCase{MenuId::Port, "PlayFromStart1", "Play from Start", "Ctrl+Shift+P", false, false},
    MenuItemCase{MenuId::Port, "Stop1", "Stop", "", false, false},
    MenuItemCase{MenuId::Port, "PlaySettings1", "Play Settings...", "", false, false},
    MenuItemCase{MenuId::Port, "Motion1", "Motion...", "Ctrl+G", false, true},
    MenuItemCase{MenuId::Port, "Robot1", "Robot...", "Ctrl+B", false, false},
    MenuItemCase{MenuId::Port, "RobotSetup1", "Robot Setup...", "", false, false},
    MenuItemCase{MenuId::Edit, "op1", "Top", "Ctrl+T", false, false},
    MenuItemCase{MenuId::Edit, "Delete1", "Delete", "Ctrl+D", false, false},
    MenuItemCase{MenuId::Edit, "Clear1", "Clear", "Ctrl+L", false, false},
    MenuItemCase{MenuId::Edit, "Record1", "Record", "Ctrl+R", true, false},
    MenuItemCase{MenuId::Edit, "ReWrite1", "ReWrite", "Ctrl+W", false, false},
    MenuItemCase{MenuId::Edit, "Undo1", "Undo", "Ctrl+Z", false, true},
    MenuItemCase{MenuId::Edit, "Redo1", "Redo", "Ctrl+Y, Ctrl+Shift+Z", false, false},
    MenuItemCase{MenuId::Edit, "PoseTime1", "Pose Time...", "Ctrl+Shift+T", false, true},
    MenuItemCase{MenuId::Edit, "Insert1", "Insert", "Ctrl+I", false, true},
    MenuItemCase{MenuId::Edit, "Duplicate1", "Duplicate", "Ctrl+Shift+D", false, false},
    MenuItemCase{MenuId::Edit, "MoveUp1", "Move Up", "Alt+Up", false, false},
    MenuItemCase{MenuId::Edit, "MoveDown1", "Move Down", "Alt+Down", false, false},
    MenuItemCase{MenuId::Edit, "Mirror1", "Mirror", "Ctrl+Shift+M", false, true},
    MenuItemCase{MenuId::Edit, "MirrorOpposite1", "Mirror Opposite", "", false, false},
    MenuItemCase{MenuId::Edit, "SetTime1", "Set Time...", "", false, true},
    MenuItemCase{MenuId::Edit, "MirrorLines1", "Mirror Lines", "", false, false},
    MenuItemCase{MenuId::Edit, "DuplicateLines1", "Duplicate Lines", "", false, false},
    MenuItemCase{MenuId::Edit, "DeleteLines1", "Delete Lines", "", false, false},
    MenuItemCase{MenuId::Copy, "CopyOne1", "Copy One", "Ctrl+O", false, false},
    MenuItemCase{MenuId::Copy, "CopyAll1", "Copy All", "Ctrl+A", true, false},
    MenuItemCase{MenuId::Help, "About1", "About", "F1", true, false},
};

TEST(CommandTable, HoldsTheMenusItemsWithTheirCaptionsAndKeysInOrder) {
  constexpr std::array<std::string_view, 5> kMenuCaptions = {"&File", "&Port", "&Edit", "&Copy",
                                                             "&Help"};
  // A fatal check, because the loop uses one index for both arrays and would read past the shorter
  // one.
  ASSERT_EQ(kMenus.size(), kMenuCaptions.size());
  for (std::size_t i = 0; i < kMenus.size(); ++i) {
    EXPECT_EQ(kMenus[i].caption, kMenuCaptions[i]);
  }
  // Rows without a menu are left out, so that the positions line up with kMenuItems.
  std::vector<const CommandRow*> items;
  for (const CommandRow& row : CommandTable()) {
    if (row.menu) {
      items.push_back(&row);
    }
  }
  ASSERT_EQ(items.size(), kMenuItems.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CommandRow& row = *items[i];
    const MenuItemCase& expected = kMenuItems[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(*row.menu, expected.menu);
    EXPECT_EQ(row.name, expected.name);
    EXPECT_EQ(row.caption, expected.caption);
    // Joins the keys as the expected text has them: Redo gives "Ctrl+Y", then ", " and
    // "Ctrl+Shift+Z". An item with no key leaves the string empty.
    std::string keys;
    for (const Key& key : row.keys) {
      if (!key.Empty()) {
        keys += (keys.empty() ? "" : ", ") + KeyText(key);
      }
    }
    EXPECT_EQ(keys, expected.keys);
    EXPECT_EQ(row.isDefault, expected.isDefault);
    EXPECT_EQ(row.separatorBefore, expected.separatorBefore);
    // The way back: each key shown for an item, the alternative included, must find that item's
    // command.
    for (const Key& key : row.keys) {
      if (!key.Empty()) {
        EXPECT_EQ(CommandOfKey(key), row.command) << KeyText(key);
      }
    }
  }
  EXPECT_EQ(CommandOfKey(Ctrl('Z')), Command::Undo);
  // Ctrl+E is no item's: a field keeps it.
  EXPECT_EQ(CommandOfKey(Ctrl('E')), std::nullopt);
  // Rows such as Stop have empty key slots, and an empty key must not match one of them.
  EXPECT_EQ(CommandOfKey(Key{}), std::nullopt);
}

TEST(CommandTable, GivesThePushButtonsTheirCaptions) {
  // In the order of kCommands. The spaces after TOP are part of the caption and are compared too.
  constexpr std::array<const char*, 13> captions = {
      "Exit",     "Record",   "Default", "Conect", "Disconect", "Clear",  "Delete",
      "Copy One", "Copy All", "TOP  ",   "Save",   "Load",      "ReWrite"};
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    EXPECT_EQ(CommandRowOf(kCommands[i]).button, captions[i]);
  }
  for (const CommandRow& row : CommandTable()) {
    // A row has a button text exactly when its command's number is below kCommands.size(). The
    // commands with buttons therefore come first in the enumeration, and a new one without a
    // button belongs after them.
    const bool hasButton = static_cast<std::size_t>(row.command) < kCommands.size();
    EXPECT_EQ(row.button.empty(), !hasButton) << row.name;
  }
}

// What greys an item and what checks one: the rows' own rules, seen through the panel.
using CommandState = test::PanelTest;

// The steps build on each other: Record gives Undo something to take back, and only that Undo
// gives Redo something to repeat. Reordering them changes what each check sees.
TEST_F(CommandState, GreysWhatCannotRunAndChecksWhatIsOn) {
  // A first start: no list, no history, no play.
  Start();
  for (const Command greyed : {Command::Undo, Command::Redo, Command::Stop, Command::PoseTime}) {
    EXPECT_FALSE(form().CommandEnabled(greyed)) << static_cast<int>(greyed);
  }
  EXPECT_TRUE(form().CommandEnabled(Command::Record));
  EXPECT_TRUE(form().CommandEnabled(Command::Play));
  Do([&] { form().Run(Command::Record); });
  EXPECT_TRUE(form().CommandEnabled(Command::Undo));
  EXPECT_TRUE(form().CommandEnabled(Command::PoseTime));
  EXPECT_FALSE(form().CommandEnabled(Command::Redo));
  Do([&] { form().Run(Command::Undo); });
  EXPECT_TRUE(form().CommandEnabled(Command::Redo));

  EXPECT_FALSE(form().CommandChecked(Command::Play));
  // The state before is read rather than assumed, so the check holds whichever way the option
  // starts: one run must flip it.
  const bool opposite = form().CommandChecked(Command::MirrorOpposite);
  Do([&] { form().Run(Command::MirrorOpposite); });
  EXPECT_NE(form().CommandChecked(Command::MirrorOpposite), opposite);
  // An item without a check mark never shows one.
  EXPECT_FALSE(form().CommandChecked(Command::Record));
}

struct KeyTextCase {
  const char* name;
  Key key;
  const char* text;
};

class KeyTexts : public ::testing::TestWithParam<KeyTextCase> {};

TEST_P(KeyTexts, NameTheModifiersInTheMenusOrder) {
  EXPECT_EQ(KeyText(GetParam().key), GetParam().text);
}

// The empty key gives an empty text, and Ctrl stands before Shift. The duplicate check and the
// menu list above both rely on these spellings.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTexts,
                         ::testing::Values(KeyTextCase{"None", {}, ""},
                                           KeyTextCase{"CtrlLetter", Ctrl('M'), "Ctrl+M"},
                                           KeyTextCase{"CtrlShift", CtrlShift('Z'), "Ctrl+Shift+Z"},
                                           KeyTextCase{"AltArrow", Alt(NamedKey::Down), "Alt+Down"},
                                           KeyTextCase{"FunctionKey", Plain(NamedKey::F1), "F1"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
