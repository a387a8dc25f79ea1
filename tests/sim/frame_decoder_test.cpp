/*
 * Checks FrameDecoder against a table of byte streams, each fed once in the reads listed and once
 * byte by byte, with the same frames and bad-byte count expected both ways. The table fixes how
 * letters become positions and which bytes count as bad around a frame. Two further tests cut one
 * frame at its possible split points and check the text line printed for a frame.
 */
#include "sim/frame_decoder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarvik::sim {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr Pose kStraight = {1600, 1600, 1600, 1600, 1600, 1600};
constexpr Pose kLowest = {400, 400, 400, 400, 400, 400};
constexpr Pose kHighest = {2800, 2800, 2800, 2800, 2800, 2800};
// Each pair of letters is one position, high digit first in base 52, with A to Z as 0 to 25 and a
// to z as 26 to 51. "XE" is 23 * 52 + 4 = 1200, and base 400 makes it 1600.
constexpr const char* kStraightFrame = "XEXEXEXEXEXE@";

struct DecodeCase {
  const char* name;
  int base;
  std::vector<std::string> reads;
  std::vector<Pose> positions;
  // Expected before Finish is called; the pending letters are not yet among them.
  std::uint64_t badBytes;
  std::size_t pending;  // letters still waiting for their "@" after the last read
  // Rows are shown by name in test listings.
};

std::string Bytes(const std::vector<std::string>& reads) {
  std::string all;
  for (const std::string& read : reads) {
    all += read;
  }
  return all;
}

class DecodeStream : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeStream, YieldsTheFramesAndCountsTheRestAsBad) {
  const DecodeCase& c = GetParam();
  FrameDecoder decoder(c.base);
  std::vector<DecodedFrame> frames;
  for (const std::string& read : c.reads) {
    // Feed adds to the vector, so frames collects the results of all reads in order.
    decoder.Feed(read, frames);
  }
  std::vector<Pose> positions;
  positions.reserve(frames.size());
  for (const DecodedFrame& frame : frames) {
    positions.push_back(frame.positions);
  }
  EXPECT_EQ(positions, c.positions);
  EXPECT_EQ(decoder.FrameCount(), c.positions.size());
  EXPECT_EQ(decoder.BadByteCount(), c.badBytes);
  EXPECT_EQ(decoder.PendingCount(), c.pending);
  // Finish gives up on the waiting letters and counts them as bad. For "UnfinishedTail" that turns
  // 0 bad and 4 pending into 4 bad and none pending.
  decoder.Finish();
  EXPECT_EQ(decoder.BadByteCount(), c.badBytes + c.pending);
  EXPECT_EQ(decoder.PendingCount(), 0U);

  // However the bytes are cut into reads, the outcome is the same.
  FrameDecoder byByte(c.base);
  std::vector<DecodedFrame> byteFrames;
  for (const char b : Bytes(c.reads)) {
    byByte.Feed(std::string_view(&b, 1), byteFrames);
  }
  // Compares whole frames, not just positions. This decoder is never finished, so its bad bytes
  // are held against the count without the pending letters.
  EXPECT_EQ(byteFrames, frames);
  EXPECT_EQ(byByte.BadByteCount(), c.badBytes);
}

// A frame is the last twelve letters in a row before "@". In "MissingTerminator" 24 letters
// precede it, so the first 12 are bad; in "EarlyTerminator" 11 letters, "@", "E" and "@" make 14.
// "DigitEdges" steps from "Az" (51) to "BA" (52) and up to "zz" (2703), the largest pair.
// "NulBytes" needs the sized string constructor, as a literal would end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Decoder, DecodeStream,
    ::testing::Values(
        DecodeCase{"WholeFrame", 400, {kStraightFrame}, {kStraight}, 0, 0},
        DecodeCase{
            "DefaultPose", 400, {"FEToTaTTgGiK@"}, {{664, 1428, 1414, 1407, 2070, 2178}}, 0, 0},
        DecodeCase{"DigitEdges", 400, {"AAAzBAzzAAAA@"}, {{400, 451, 452, 3103, 400, 400}}, 0, 0},
        DecodeCase{"BackToBack", 400, {"AAAAAAAAAAAA@uIuIuIuIuIuI@"}, {kLowest, kHighest}, 0, 0},
        DecodeCase{"OtherBase", 500, {"AAAAAAAAAAAA@"}, {{500, 500, 500, 500, 500, 500}}, 0, 0},
        DecodeCase{"ZeroBase", 0, {"AAAAAAAAAABA@"}, {{0, 0, 0, 0, 0, 52}}, 0, 0},
        DecodeCase{"LineNoiseBefore", 400, {"\r\n#\xff", kStraightFrame}, {kStraight}, 4, 0},
        DecodeCase{"LettersBefore", 400, {"QQQ", kStraightFrame}, {kStraight}, 3, 0},
        // The six letters before "#", "#" itself, then six letters and "@" too few for a frame.
        DecodeCase{"GarbageInside", 400, {"XEXEXE#XEXEXE@", kStraightFrame}, {kStraight}, 14, 0},
        DecodeCase{"MissingTerminator", 400, {"XEXEXEXEXEXE", "AAAAAAAAAAAA@"}, {kLowest}, 12, 0},
        DecodeCase{"DigitInFrame", 400, {"XEXEX1XEXEXE@", kStraightFrame}, {kStraight}, 13, 0},
        DecodeCase{"EarlyTerminator", 400, {"XEXEXEXEXEX@E@", kStraightFrame}, {kStraight}, 14, 0},
        DecodeCase{"OnlyTerminators", 400, {"@@"}, {}, 2, 0},
        DecodeCase{"NulBytes", 400, {std::string(3, '\0'), kStraightFrame}, {kStraight}, 3, 0},
        DecodeCase{"UnfinishedTail", 400, {kStraightFrame, "XEXE"}, {kStraight}, 0, 4},
        DecodeCase{"Nothing", 400, {}, {}, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Decoder, JoinsAFrameSplitAcrossTwoOrThreeReadsAtEverySplitPoint) {
  const std::string frame = "FEToTaTTgGiK@";
  const Pose pose = {664, 1428, 1414, 1407, 2070, 2178};
  // first == second gives two reads; the empty middle one changes nothing.
  for (std::size_t first = 1; first < frame.size(); ++first) {
    // second stops at 12, so the last read always holds at least the "@" and neither earlier read
    // can complete a frame.
    for (std::size_t second = first; second < frame.size(); ++second) {
      SCOPED_TRACE(testing::Message() << "split at " << first << " and " << second);
      FrameDecoder decoder(400);
      EXPECT_TRUE(decoder.Feed(frame.substr(0, first)).empty());
      EXPECT_TRUE(decoder.Feed(frame.substr(first, second - first)).empty());
      const std::vector<DecodedFrame> frames = decoder.Feed(frame.substr(second));
      ASSERT_EQ(frames.size(), 1U);
      EXPECT_EQ(frames[0].positions, pose);
      // letters holds the twelve letters without the terminator.
      EXPECT_EQ(std::string(frames[0].letters.begin(), frames[0].letters.end()),
                frame.substr(0, 12));
      EXPECT_EQ(decoder.BadByteCount(), 0U);
    }
  }
}

TEST(Decoder, LineShowsTheFrameAsReceivedAndItsPositions) {
  FrameDecoder decoder(400);
  const std::vector<DecodedFrame> frames = decoder.Feed("FEToTaTTgGiK@");
  ASSERT_EQ(frames.size(), 1U);
  // The "@" is not part of letters, so the formatter has to put it back.
  EXPECT_EQ(FormatFrameLine(frames[0]), "frame FEToTaTTgGiK@ -> 664 1428 1414 1407 2070 2178");
}

}  // namespace
}  // namespace tarvik::sim
