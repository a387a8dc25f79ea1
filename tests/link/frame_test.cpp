/*
 * Checks frame building against literal texts and then by decoding. A joint's position less the
 * base is clamped to 0..2703 and written as two base-52 letters, high digit first, and '@' ends
 * the frame. The table fixes chosen frames; the sweep takes offsets through and past the whole
 * range and undoes them both with LetterValue and with DecodeFrame.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

struct FrameCase {
  const char* name;
  Pose pose;
  int base;
  const char* frame;
};

class BuildFrameCases : public ::testing::TestWithParam<FrameCase> {};

// Both overloads, the one taking a pose and the one taking six joints, must give the same text.
TEST_P(BuildFrameCases, GivesTheFrame) {
  const FrameCase& c = GetParam();
  EXPECT_EQ(FrameText(BuildFrame(c.pose, c.base)), c.frame);
  const Pose& p = c.pose;
  EXPECT_EQ(FrameText(BuildFrame(p[0], p[1], p[2], p[3], p[4], p[5], c.base)), c.frame);
}

constexpr int kBase = 400;

// With base 400, position 1600 is offset 1200 = 23 * 52 + 4, so 'X' and 'E'. In ExtremeBase the
// differences after the first joint do not fit an int, yet they must clamp to 2703 and not wrap.
INSTANTIATE_TEST_SUITE_P(
    Frame, BuildFrameCases,
    ::testing::Values(
        FrameCase{"All1600", {1600, 1600, 1600, 1600, 1600, 1600}, kBase, "XEXEXEXEXEXE@"},
        FrameCase{"DefaultPose", {664, 1428, 1414, 1407, 2070, 2178}, kBase, "FEToTaTTgGiK@"},
        FrameCase{"AllAtBase", {400, 400, 400, 400, 400, 400}, kBase, "AAAAAAAAAAAA@"},
        FrameCase{"All2800", {2800, 2800, 2800, 2800, 2800, 2800}, kBase, "uIuIuIuIuIuI@"},
        // Each joint keeps its own pair, in joint order.
        FrameCase{"DigitEdges",
                  {kBase, kBase + 51, kBase + 52, kBase + 2703, kBase + 1, kBase + 2652},
                  kBase,
                  "AAAzBAzzABzA@"},
        FrameCase{"OutsideTheRangeIsClamped",
                  {kBase - 1, kBase + 2704, INT_MIN, INT_MAX, -5000, 90000},
                  kBase,
                  "AAzzAAzzAAzz@"},
        FrameCase{"OtherBase", {-100, -49, -48, 2603, 0, 0}, -100, "AAAzBAzzBwBw@"},
        FrameCase{"ExtremeBase", {INT_MIN, INT_MAX, 0, 0, 0, 0}, INT_MIN, "AAzzzzzzzzzz@"}),
    test::RowName());

int LetterValue(char letter) {
  const auto* at = std::find(FrameAlphabet.begin(), FrameAlphabet.end(), letter);
  return at == FrameAlphabet.end() ? -1 : static_cast<int>(at - FrameAlphabet.begin());
}

// Decoding every joint of every frame, by hand and by DecodeFrame, gives back the clamped offset,
// so no offset is misplaced at a digit boundary and nothing outside the alphabet ever appears.
TEST(Frame, DecodesBackToTheClampedOffset) {
  for (int offset = -3000; offset <= 6000; ++offset) {
    // The last joint runs against the first, so their offsets add up to 2703 and a mix-up of the
    // two shows.
    const TPositionFrame frame = BuildFrame(Pose{kBase + offset, kBase, kBase, kBase, kBase,
                                                 kBase + 2703 - std::clamp(offset, 0, 2703)},
                                            kBase);
    ASSERT_EQ(frame[12], '@');
    const int first = LetterValue(frame[0]) * 52 + LetterValue(frame[1]);
    const int last = LetterValue(frame[10]) * 52 + LetterValue(frame[11]);
    // A letter outside the alphabet counts as -1 and could hide in the sum: 1 * 52 - 1 is 51, the
    // value of "Az".
    ASSERT_TRUE(LetterValue(frame[0]) >= 0 && LetterValue(frame[1]) >= 0) << offset;
    ASSERT_EQ(first, std::clamp(offset, 0, 2703)) << offset;
    ASSERT_EQ(last, 2703 - first) << offset;
    const Pose decoded = DecodeFrame(FrameText(frame), kBase);
    ASSERT_EQ(decoded[0], kBase + first) << offset;
    ASSERT_EQ(decoded[5], kBase + last) << offset;
  }
}

}  // namespace
}  // namespace tarvik
