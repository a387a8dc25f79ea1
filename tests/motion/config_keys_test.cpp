// The table of config.txt keys and the one code that reads and writes them.

#include "motion/config_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "motion/play_settings.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// A row added with a name a line cannot hold, a second row of a name, or a fallback outside its
// own range would be read back as something else than was written.
TEST(ConfigKeys, EveryRowIsOneKeyALineHoldsWithAFallbackItCanRead) {
  std::set<std::string_view> names;
  for (const ConfigKey& key : kConfigKeys) {
    SCOPED_TRACE(key.name);
    EXPECT_TRUE(names.insert(key.name).second);
    EXPECT_FALSE(key.name.empty());
    EXPECT_EQ(key.name.find_first_of("=\r\n"), std::string_view::npos);
    EXPECT_LE(key.min, key.max);
    if (key.fallback) {
      EXPECT_GE(*key.fallback, key.min);
      EXPECT_LE(*key.fallback, key.max);
    }
    EXPECT_EQ(key.kind == KeyKind::kChoice, !key.choices.empty());
    EXPECT_TRUE(key.kind != KeyKind::kChoice || key.fallback);
  }
}

struct ReadCase {
  const char* name;
  const char* text;          // config.txt
  std::optional<int> width;  // "motion.width": no fallback
  int interval;              // "play.interval": 500 when it does not count
  bool loop;
  std::string_view easing;
  std::optional<std::string> port;
};

class ConfigRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigRead, TakesAValueOnlyWhenItCounts) {
  const SideSettings side = SideSettings::Parse(GetParam().text);
  EXPECT_EQ(Find(side, NumberKey("motion.width")), GetParam().width);
  EXPECT_EQ(Read(side, NumberKey("play.interval")), GetParam().interval);
  EXPECT_EQ(Read(side, FlagKey("play.loop")), GetParam().loop);
  EXPECT_EQ(Read(side, ChoiceKey("play.easing")), GetParam().easing);
  EXPECT_EQ(Read(side, TextKey("port")), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, ConfigRead,
    ::testing::Values(
        ReadCase{"Missing", "", std::nullopt, 500, false, "linear", std::nullopt},
        ReadCase{"AtTheLowEdge", "motion.width=200\nplay.interval=0\nplay.loop=0\nport=\n", 200, 0,
                 false, "linear", ""},
        ReadCase{"AtTheHighEdge",
                 "motion.width=100000\r\nplay.interval=600000\r\nplay.loop=1\r\n"
                 "play.easing=ease-in-out\r\nport=/dev/serial/by-id/a=b\r\n",
                 100000, 600000, true, "ease-in-out", "/dev/serial/by-id/a=b"},
        ReadCase{"JustBeyond",
                 "motion.width=199\nplay.interval=600001\nplay.loop=2\nplay.easing=Linear\n",
                 std::nullopt, 500, false, "linear", std::nullopt},
        ReadCase{"NotNumbers", "motion.width=wide\nplay.interval=\nplay.loop=yes\nplay.easing=\n",
                 std::nullopt, 500, false, "linear", std::nullopt},
        ReadCase{"LastLineWins", "play.interval=100\nport=COM1\nplay.interval=200\nport=COM2\n",
                 std::nullopt, 200, false, "linear", "COM2"}),
    test::RowName());

TEST(ConfigKeys, WriteChangesTheKeysLineWhereItStands) {
  SideSettings side =
      SideSettings::Parse("# mine\nport=COM1\nplay.easing=linear\nport=COM2\nlater=1\n");
  Write(side, ChoiceKey("play.easing"), "bounce");  // no choice of the row: left as it was
  Write(side, FlagKey("play.loop"), true);
  Write(side, NumberKey("port.number"), 7);
  EXPECT_EQ(side.Text(),
            "# mine\nport=COM1\nplay.easing=linear\nport=COM2\nlater=1\nplay.loop=1\r\n"
            "port.number=7\r\n");
  // Nothing takes out every line of the key, an older duplicate too.
  Write(side, TextKey("port"), std::nullopt);
  Write(side, NumberKey("port.number"), std::nullopt);
  Write(side, ChoiceKey("play.easing"), "ease-in-out");
  EXPECT_EQ(side.Text(), "# mine\nplay.easing=ease-in-out\nlater=1\nplay.loop=1\r\n");
}

// An older copy's file, read and written back without a change, stays as it was to the byte:
// its line ends, its comments, a key this copy does not know, and its count of in-between poses.
TEST(ConfigKeys, AnOlderFileReadAndWrittenBackIsTheSameFile) {
  const std::string text =
      "# tuned by hand\r\nplay.interval=250\r\nplay.steps=7\nrobot.future=3\r\n"
      "play.loop=1\rplay.easing=ease-in-out";
  SideSettings side = SideSettings::Parse(text);
  WritePlaySettings(ReadPlaySettings(side), side);
  EXPECT_EQ(side.Text(), text);
}

}  // namespace
}  // namespace tarvik
