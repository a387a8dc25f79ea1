/*
 * Runs literal lines through the reader, the writer and the single-position edit of a six-number
 * text line. The reader skips spaces, lets any other non-digit close the number gathered so far,
 * and loses a number that is never closed. Good lines are compared by their values and bad ones by
 * the text of their Error, so these have separate tables. The writer's output is also fed back to
 * the reader.
 */
#include "store/pose_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

struct ReadCase {
  const char* name;
  const char* line;
  std::vector<int> values;
};

class PoseLineReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PoseLineReads, GivesTheValues) {
  EXPECT_EQ(ParsePoseLine(GetParam().line), GetParam().values);
}

// Only closed numbers count: in "  6 6 4 ," the digits join to 664 when the comma comes, while
// "664" alone gives an empty list. Reading stops once the sixth value is closed, which is why x
// and 99999999999 further on raise nothing.
INSTANTIATE_TEST_SUITE_P(
    PoseLine, PoseLineReads,
    ::testing::Values(
        ReadCase{"WrittenLine",
                 "664, 1428, 1414, 1407, 2070, 2178,",
                 {664, 1428, 1414, 1407, 2070, 2178}},
        ReadCase{"NoFinalCommaDropsTheLast",
                 "664, 1428, 1414, 1407, 2070, 2178",
                 {664, 1428, 1414, 1407, 2070}},
        ReadCase{"SpacesInsideANumber", "  6 6 4 ,", {664}},
        ReadCase{
            "MinusSeparates", "664-1428-1414-1407-2070-2178-", {664, 1428, 1414, 1407, 2070, 2178}},
        ReadCase{"SemicolonsSeparate", "1;2;3;4;5;6;", {1, 2, 3, 4, 5, 6}},
        ReadCase{"LettersAndTabsSeparate", "1a2\t3x", {1, 2, 3}},
        ReadCase{"LeadingZeros", "007,", {7}},
        ReadCase{"Largest32Bit", "2147483647,", {2147483647}},
        ReadCase{"SeventhValueIgnored", "1,2,3,4,5,6,7,", {1, 2, 3, 4, 5, 6}},
        ReadCase{"NothingReadAfterTheSixth", "1,2,3,4,5,6,,x,99999999999,", {1, 2, 3, 4, 5, 6}},
        ReadCase{"LoneNumberDropped", "664", {}}, ReadCase{"Empty", "", {}},
        ReadCase{"OnlySpaces", "   ", {}}),
    [](const auto& row) { return std::string(row.param.name); });

struct FailCase {
  const char* name;
  const char* line;
  const char* message;
};

class PoseLineFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(PoseLineFails, RaisesTheConversionError) {
  try {
    ParsePoseLine(GetParam().line);
    // Reached only when the parser returns normally. An exception of a type other than Error
    // passes the catch and fails the test as well.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// A separator with no digits before it closes an empty number, quoted as ''. In "664, -1428," the
// comma has already closed 664, so the minus closes an empty one. 2147483648 is one above the
// largest 32-bit int, and its message shows the digits with the spaces already gone.
INSTANTIATE_TEST_SUITE_P(
    PoseLine, PoseLineFails,
    ::testing::Values(
        FailCase{"TwoCommas", "664, 1428,, 1414,", "'' is not a valid integer value"},
        FailCase{"SeparatorFirst", ",664,", "'' is not a valid integer value"},
        FailCase{"NegativeNumber", "664, -1428,", "'' is not a valid integer value"},
        FailCase{"Overflow", "664, 2147483648,", "'2147483648' is not a valid integer value"},
        FailCase{"OverflowWithSpaces", "2 147 483 648,",
                 "'2147483648' is not a valid integer value"},
        FailCase{"EmptyBeforeTheSixth", "1,2,3,4,5,,6,", "'' is not a valid integer value"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PoseLine, FormatWritesTheTextsAsTheyStand) {
  EXPECT_EQ(FormatPoseLine({"664", "1428", "1414", "1407", "2070", "2178"}),
            "664, 1428, 1414, 1407, 2070, 2178,");
  // Nothing is checked or trimmed here: " 7" follows the usual space and so appears after two, and
  // an empty text leaves just its comma.
  EXPECT_EQ(FormatPoseLine({"", " 7", "x", "", "-1", "99"}), ",  7, x, , -1, 99,");
}

TEST(PoseLine, WrittenLineReadsBack) {
  const std::array<std::string, 6> texts{"400", "2800", "0", "1600", "2147483647", "12"};
  EXPECT_EQ(ParsePoseLine(FormatPoseLine(texts)),
            (std::vector<int>{400, 2800, 0, 1600, 2147483647, 12}));
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

struct PositionCase {
  const char* name;
  const char* line;
  std::size_t k;
  const char* expected;
};

class PoseLineWithPosition : public ::testing::TestWithParam<PositionCase> {};

// One position's digits change; spacing, the time and whatever follows stay byte for byte.
TEST_P(PoseLineWithPosition, ChangesOnlyThatPositionsDigits) {
  EXPECT_EQ(WithPosition(GetParam().line, GetParam().k, 1834), GetParam().expected);
}

// Positions count from 0. In "1 600, 2," the spaced digits are one value, so 1834 replaces the
// whole of "1 600". With k = 4 a line of two values has nothing to change and comes back as it
// was.
INSTANTIATE_TEST_SUITE_P(
    PoseLine, PoseLineWithPosition,
    ::testing::Values(PositionCase{"First", "664, 1428, 1414, 1407, 2070, 2178,", 0,
                                   "1834, 1428, 1414, 1407, 2070, 2178,"},
                      PositionCase{"SixthKeepsTheTail", "1,2,3,4,5,  6 ,  900, // step 1\r", 5,
                                   "1,2,3,4,5,  1834 ,  900, // step 1\r"},
                      PositionCase{"SpacedDigitsAreOneValue", "1 600, 2,3,4,5,6,", 0,
                                   "1834, 2,3,4,5,6,"},
                      PositionCase{"NoSuchPositionUnchanged", "1, 2,", 4, "1, 2,"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik
