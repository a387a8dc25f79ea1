#include "panel/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// A row added for a new command must not take another's key or name, nor leave a command
// without its handler: the windows would silently run only one of two commands on that key.
TEST(CommandTable, GivesEveryCommandOneRowAndEveryKeyAndNameOneItem) {
  std::set<int> commands;
  std::set<std::string> names;
  std::set<std::string> keys;
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(commands.insert(static_cast<int>(row.command)).second);
    EXPECT_NE(row.handler, nullptr);
    if (!row.menu) {
      EXPECT_TRUE(row.name.empty() && row.keys[0].Empty() && row.keys[1].Empty());
      continue;
    }
    EXPECT_FALSE(row.name.empty());
    EXPECT_FALSE(row.caption.empty());
    EXPECT_TRUE(names.insert(std::string(row.name)).second);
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
  EXPECT_EQ(*commands.begin(), 0);
  EXPECT_EQ(*commands.rbegin(), static_cast<int>(CommandTable().size()) - 1);
  for (const Command button : kCommands) {
    EXPECT_EQ(CommandRowOf(button).command, button);
  }
  EXPECT_EQ(FindCommandRow("Redo1"), &CommandRowOf(Command::Redo));
  EXPECT_EQ(FindCommandRow("Button3"), nullptr);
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

INSTANTIATE_TEST_SUITE_P(Keys, KeyTexts,
                         ::testing::Values(KeyTextCase{"None", {}, ""},
                                           KeyTextCase{"CtrlLetter", Ctrl('M'), "Ctrl+M"},
                                           KeyTextCase{"CtrlShift", CtrlShift('Z'), "Ctrl+Shift+Z"},
                                           KeyTextCase{"AltArrow", Alt(NamedKey::Down), "Alt+Down"},
                                           KeyTextCase{"FunctionKey", Plain(NamedKey::F1), "F1"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik
