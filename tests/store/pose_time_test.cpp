/*
 * Covers the optional time that may stand in seventh place, after the six positions of a line.
 * ReadPoseTime sorts that place into none, set or bad and reports trouble in its result, so a bad
 * time does not stop ParsePoseLine from reading the positions. WithPoseTime puts in, replaces or
 * removes the time, and its result is read back through ReadPoseTime. Both depend on where the
 * sixth separator ends, which PoseLineTail is tested for on its own.
 */
#include "store/pose_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/pose_line.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

struct TimeCase {
  const char* name;
  const char* line;
  PoseTime::Kind kind;
  int ms;
};

class PoseTimeReads : public ::testing::TestWithParam<TimeCase> {};

// Whatever the seventh place holds, the six positions read exactly as before.
TEST_P(PoseTimeReads, GivesTheTimeAndLeavesTheSixPositions) {
  const PoseTime time = ReadPoseTime(GetParam().line);
  EXPECT_EQ(time.kind, GetParam().kind);
  // Ms() must be empty unless the kind is kSet. The -1 stands for empty and cannot be mistaken for
  // a time, since the accepted times start at 0; the ms column is ignored in the other rows.
  EXPECT_EQ(time.Ms().value_or(-1), GetParam().kind == PoseTime::Kind::kSet ? GetParam().ms : -1);
  EXPECT_EQ(time.problem.empty(), GetParam().kind != PoseTime::Kind::kBad);
  // Rows that begin with 1000 hold six closed positions of that value. The short and the empty
  // line do not, so they skip this check.
  if (std::string_view(GetParam().line).starts_with("1000")) {
    EXPECT_EQ(ParsePoseLine(GetParam().line), std::vector<int>(6, 1000));
  }
}

constexpr auto kNone = PoseTime::Kind::kNone;
constexpr auto kSet = PoseTime::Kind::kSet;
constexpr auto kBad = PoseTime::Kind::kBad;

// Times from 0 to 600000 are accepted, and the value decides rather than the digit count:
// 000000000900 reads as 900, while 600001 is bad. A time needs its closing separator just as a
// position does, so a bare 900 is bad, but a tail of spaces counts as no time.
INSTANTIATE_TEST_SUITE_P(
    PoseTime, PoseTimeReads,
    ::testing::Values(
        TimeCase{"SixValues", "1000, 1000, 1000, 1000, 1000, 1000,", kNone, 0},
        TimeCase{"Timed", "1000, 1000, 1000, 1000, 1000, 1000, 900,", kSet, 900},
        TimeCase{"Zero", "1000, 1000, 1000, 1000, 1000, 1000, 0,", kSet, 0},
        TimeCase{"Largest", "1000, 1000, 1000, 1000, 1000, 1000, 600000,", kSet, 600000},
        TimeCase{"LeadingZeros", "1000, 1000, 1000, 1000, 1000, 1000, 000000000900,", kSet, 900},
        TimeCase{"TrailingSpaces", "1000, 1000, 1000, 1000, 1000, 1000,   ", kNone, 0},
        TimeCase{"EighthValueIgnored", "1000, 1000, 1000, 1000, 1000, 1000, 5, x", kSet, 5},
        TimeCase{"SemicolonAfterTheTime", "1000;1000;1000;1000;1000;1000;900;", kSet, 900},
        TimeCase{"BeyondTheRange", "1000, 1000, 1000, 1000, 1000, 1000, 600001,", kBad, 0},
        TimeCase{"Beyond32Bits", "1000, 1000, 1000, 1000, 1000, 1000, 99999999999,", kBad, 0},
        TimeCase{"NoComma", "1000, 1000, 1000, 1000, 1000, 1000, 900", kBad, 0},
        TimeCase{"Letters", "1000, 1000, 1000, 1000, 1000, 1000, fast,", kBad, 0},
        TimeCase{"Negative", "1000, 1000, 1000, 1000, 1000, 1000, -900,", kBad, 0},
        TimeCase{"FivePositions", "1, 2, 3, 4, 5", kNone, 0}, TimeCase{"Empty", "", kNone, 0}),
    test::RowName());

struct EditCase {
  const char* name;
  const char* line;
  std::optional<int> ms;
  const char* result;
};

class PoseTimeWrites : public ::testing::TestWithParam<EditCase> {};

TEST_P(PoseTimeWrites, ReplacesOnlyTheSeventhPlace) {
  const std::string result = WithPoseTime(GetParam().line, GetParam().ms);
  EXPECT_EQ(result, GetParam().result);
  // A line with too few positions comes back unchanged and holds no time to read back, and a
  // removal has no value to compare.
  if (GetParam().ms && result != GetParam().line) {
    EXPECT_EQ(ReadPoseTime(result).Ms(), GetParam().ms);
  }
}

// A new time is written as a space, the number and a comma, so "6,900,8," becomes "6, 70,8,". A
// number already in the place is replaced even when it is out of range or lacks its comma. Words
// there are kept: a time goes in before them, and a removal leaves them alone.
INSTANTIATE_TEST_SUITE_P(
    PoseTime, PoseTimeWrites,
    ::testing::Values(
        EditCase{"Added", "1, 2, 3, 4, 5, 6,", 900, "1, 2, 3, 4, 5, 6, 900,"},
        EditCase{"Replaced", "1, 2, 3, 4, 5, 6, 900,", 300, "1, 2, 3, 4, 5, 6, 300,"},
        EditCase{"AddedBeforeWords", "1, 2, 3, 4, 5, 6, slow", 0, "1, 2, 3, 4, 5, 6, 0, slow"},
        EditCase{"ReplacesOneOutOfRange", "1, 2, 3, 4, 5, 6, 600001, x", 700,
                 "1, 2, 3, 4, 5, 6, 700, x"},
        EditCase{"ReplacesOneWithoutComma", "1, 2, 3, 4, 5, 6, 900", 700, "1, 2, 3, 4, 5, 6, 700,"},
        EditCase{"KeepsTheComment", "1, 2, 3, 4, 5, 6, 900, // step 1", 700,
                 "1, 2, 3, 4, 5, 6, 700, // step 1"},
        EditCase{"KeepsAnEighthValue", "1,2,3,4,5,6,900,8,", 70, "1,2,3,4,5,6, 70,8,"},
        EditCase{"Removed", "1, 2, 3, 4, 5, 6, 900,", std::nullopt, "1, 2, 3, 4, 5, 6,"},
        EditCase{"RemovedBeforeAComment", "1, 2, 3, 4, 5, 6, 900, // step 1", std::nullopt,
                 "1, 2, 3, 4, 5, 6, // step 1"},
        EditCase{"NothingToRemoveBeforeWords", "1, 2, 3, 4, 5, 6, left foot up", std::nullopt,
                 "1, 2, 3, 4, 5, 6, left foot up"},
        EditCase{"FewerThanSixKept", "1, 2, 3", 900, "1, 2, 3"}),
    test::RowName());

// The tail begins right after the sixth separator, so its leading space is kept. An empty result
// does not tell a line of exactly six values from a shorter one.
TEST(PoseLineTail, IsWhatFollowsTheSixthSeparator) {
  EXPECT_EQ(PoseLineTail("1, 2, 3, 4, 5, 6, 900,"), " 900,");
  EXPECT_EQ(PoseLineTail("1, 2, 3, 4, 5, 6,"), "");
  EXPECT_EQ(PoseLineTail("1, 2"), "");
}

}  // namespace
}  // namespace tarvik
