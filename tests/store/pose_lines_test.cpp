/*
 * Holds PoseLines to the behaviour of a plain vector of strings. Table rows run the same edits on
 * both and compare them after each step. Further tests cover adding the list's own lines to
 * itself, equality, iteration, the count constructor and copying. Many lists start from
 * SplitListText, because lines split from a file lie in memory differently from lines added one at
 * a time, and both kinds must act alike.
 */
#include "store/pose_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/list_file.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using Texts = std::vector<std::string>;
using namespace std::string_literals;

// Checked when compiling: the iterator must support subtraction, indexing and stepping back, which
// the tests below rely on.
static_assert(std::random_access_iterator<PoseLines::const_iterator>);

// Copies every line into a string of its own, so the result stays valid when the list is edited
// afterwards.
Texts TextsOf(const PoseLines& lines) { return {lines.begin(), lines.end()}; }

// The index counts only for inserting and erasing, the text only for adding and inserting; rows
// fill in 0 or "" where a value is not used.
struct Edit {
  enum Kind { kPushBack, kInsert, kErase, kClear };
  Kind kind;
  std::size_t index = 0;
  std::string text;
};

// The same edit on the plain vector the list stands in for.
void Apply(const Edit& edit, PoseLines& lines, Texts& expected) {
  // Vector iterators take a signed offset, while the list takes the index itself.
  const auto at = static_cast<std::ptrdiff_t>(edit.index);
  switch (edit.kind) {
    case Edit::kPushBack:
      lines.push_back(edit.text);
      expected.push_back(edit.text);
      break;
    case Edit::kInsert:
      // An index equal to the size is allowed and appends, as it does for the vector.
      lines.insert(edit.index, edit.text);
      expected.insert(expected.begin() + at, edit.text);
      break;
    case Edit::kErase:
      lines.erase(edit.index);
      expected.erase(expected.begin() + at);
      break;
    case Edit::kClear:
      lines.clear();
      expected.clear();
      break;
  }
}

struct EditCase {
  const char* name;
  // Split as a list file: the lines start out with their line ends still between them.
  std::string start;
  std::vector<Edit> edits;
};

class PoseLinesEdits : public ::testing::TestWithParam<EditCase> {};

// Checked after every edit, so a wrong offset shows at the edit that made it.
TEST_P(PoseLinesEdits, MatchAPlainVectorAfterEveryEdit) {
  const EditCase& c = GetParam();
  PoseLines lines = SplitListText(c.start);
  // Taken from the list itself, so these rows judge the edits and not the split.
  Texts expected = TextsOf(lines);
  for (std::size_t n = 0; n < c.edits.size(); ++n) {
    Apply(c.edits[n], lines, expected);
    // Stops at the first difference, since later edits would start from lists that no longer
    // match.
    ASSERT_EQ(TextsOf(lines), expected) << "after edit " << n;
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(lines.empty(), expected.empty());
  }
}

// The rows aim at offsets that have to shift. Erasing 4, 0 and 1 from a to e leaves b and d.
// "MovesALineUpAsTheCommandDoes" takes c out of a, b, c, d and puts it back at 1, giving a, c, b,
// d, and then erases the last. Strings with NUL bytes carry the s suffix, or they would end at the
// first NUL.
INSTANTIATE_TEST_SUITE_P(
    PoseLines, PoseLinesEdits,
    ::testing::Values(
        EditCase{"AppendsToNothing",
                 "",
                 {{Edit::kPushBack, 0, "a"}, {Edit::kPushBack, 0, ""}, {Edit::kPushBack, 0, "c"}}},
        EditCase{"InsertsAtTheFrontInTheMiddleAndAtTheEnd",
                 "b\r\nd\r\n",
                 {{Edit::kInsert, 0, "a"}, {Edit::kInsert, 2, "c"}, {Edit::kInsert, 4, "e"}}},
        EditCase{"ErasesTheLastTheFirstAndOneInTheMiddle",
                 "a\r\nb\r\nc\r\nd\r\ne\r\n",
                 {{Edit::kErase, 4, ""}, {Edit::kErase, 0, ""}, {Edit::kErase, 1, ""}}},
        EditCase{"ErasesDownToNothingAndGrowsAgain",
                 "a\nb",
                 {{Edit::kErase, 1, ""}, {Edit::kErase, 0, ""}, {Edit::kInsert, 0, "x"}}},
        EditCase{"EmptyLinesKeepTheirPlace",
                 "\r\n\r\n",
                 {{Edit::kInsert, 1, "m"}, {Edit::kInsert, 0, ""}, {Edit::kErase, 1, ""}}},
        EditCase{
            "NulBytesAndHighBytesAreText",
            "\0\r\nx\xFF"s,
            {{Edit::kInsert, 1, "\0\0"s}, {Edit::kPushBack, 0, "\xC1\0"s}, {Edit::kErase, 0, ""}}},
        EditCase{"MovesALineUpAsTheCommandDoes",
                 "a\rb\rc\rd\r",
                 {{Edit::kErase, 2, ""}, {Edit::kInsert, 1, "c"}, {Edit::kErase, 3, ""}}},
        EditCase{"ClearsAndStartsAgain",
                 "a\r\nb\r\n",
                 {{Edit::kClear, 0, ""}, {Edit::kPushBack, 0, "z"}, {Edit::kInsert, 0, "y"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A command may add a copy of a line the list already holds; the copy must be taken before the
// buffer moves. Enough rounds to make the buffer grow several times.
TEST(PoseLines, AddsAndInsertsViewsOfItsOwnLines) {
  PoseLines lines{"first", "second"};
  Texts expected{"first", "second"};
  // Each round adds three lines, so the two at the start grow to 602.
  for (int round = 0; round < 200; ++round) {
    lines.push_back(lines[0]);
    expected.push_back(expected[0]);
    // The source lies behind the place of insertion, so its bytes shift when room is made, even if
    // the buffer itself stays where it is.
    lines.insert(1, lines.back());
    expected.insert(expected.begin() + 1, expected.back());
    // Here the source lies before the place of insertion, the opposite case to the one above.
    lines.insert(lines.size() - 1, lines[1]);
    expected.insert(expected.end() - 1, expected[1]);
  }
  EXPECT_EQ(TextsOf(lines), expected);
}

TEST(PoseLines, EqualityComparesLinesNotWhereTheyLie) {
  EXPECT_EQ(SplitListText("a\r\n\r\nb"), (PoseLines{"a", "", "b"}));
  EXPECT_NE(SplitListText("a\r\n\r\nb"), (PoseLines{"a", "", "b", ""}));
  EXPECT_NE(SplitListText("a\r\nb"), (PoseLines{"a", "c"}));
  // The same characters in all, but divided differently: comparing the joined text alone would
  // call these equal.
  EXPECT_NE(PoseLines{"ab"}, (PoseLines{"a", "b"}));
  EXPECT_EQ(PoseLines{}, SplitListText(""));
}

TEST(PoseLines, IteratesBothWaysAndByIndex) {
  const PoseLines lines{"a", "bb", "ccc"};
  EXPECT_EQ(lines.end() - lines.begin(), 3);
  EXPECT_EQ(lines.begin()[2], "ccc");
  EXPECT_EQ(*(lines.end() - 1), lines.back());
  EXPECT_EQ(lines.front(), "a");
  // A reverse iterator reads through a temporary copy that it has stepped back, so what an
  // iterator gives must not live inside the iterator itself.
  const Texts backwards(std::make_reverse_iterator(lines.end()),
                        std::make_reverse_iterator(lines.begin()));
  EXPECT_EQ(backwards, (Texts{"ccc", "bb", "a"}));
}

TEST(PoseLines, CountConstructorRepeatsTheLine) {
  EXPECT_EQ(TextsOf(PoseLines(3, "p,")), (Texts{"p,", "p,", "p,"}));
  // A count of 0 gives an empty list, not one empty line.
  EXPECT_TRUE(PoseLines(0, "p,").empty());
}

// Copies are independent: an edit on one leaves the other's views of its own lines as they were.
TEST(PoseLines, CopyIsIndependentOfTheOriginal) {
  const PoseLines original = SplitListText("a\r\nb\r\n");
  PoseLines copy = original;
  // Erasing and inserting at the front moves every line of the copy, so anything still shared with
  // the original would show in its first or second line.
  copy.erase(0);
  copy.insert(0, "z");
  EXPECT_EQ(TextsOf(original), (Texts{"a", "b"}));
  EXPECT_EQ(TextsOf(copy), (Texts{"z", "b"}));
}

}  // namespace
}  // namespace tarvik
