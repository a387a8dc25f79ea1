// A console takes whole characters only: the bytes of one that a write split wait for the rest.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "cli/console.h"
#include "tests/support/row_name.h"

namespace tarvik::cli {
namespace {

// Checks how many leading bytes WholeUtf8Length counts as complete, one table row per kind of
// ending.
struct WholeCase {
  const char* name;
  // Made from a plain literal, so its length ends at the first NUL byte; a row cannot hold one
  // this way.
  std::string_view bytes;
  std::size_t whole;
};

class WholeUtf8 : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeUtf8, HoldsBackOnlyACharacterStillBeingWritten) {
  EXPECT_EQ(WholeUtf8Length(GetParam().bytes), GetParam().whole);
}

// In "a\xE2\x82" the lead byte E2 announces three bytes and two are there, so only "a" counts: 1.
// Four stray continuation bytes have no lead to wait for, so all 4 count.
INSTANTIATE_TEST_SUITE_P(Cli, WholeUtf8,
                         ::testing::Values(WholeCase{"Empty", "", 0}, WholeCase{"Ascii", "ok\n", 3},
                                           WholeCase{"WholeCyrillic", "\xD0\xA8\xD0\xB0", 4},
                                           WholeCase{"TwoByteLeadAlone", "a\xD0", 1},
                                           WholeCase{"ThreeByteOneShort", "a\xE2\x82", 1},
                                           WholeCase{"ThreeByteWhole", "\xE2\x82\xAC", 3},
                                           WholeCase{"FourByteOneShort", "\xF0\x9F\x98", 0},
                                           WholeCase{"FourByteWhole", "\xF0\x9F\x98\x80", 4},
                                           WholeCase{"StrayContinuationsPassOn", "\x80\x80\x80\x80",
                                                     4}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::cli
