#include "link/frame_backlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/link/numbered_frames.h"

namespace tarvik {
namespace {

constexpr std::size_t kCapacity = FrameBacklog::kCapacity;
using test::FrameNumber;
using test::NumberedFrame;

// Stands for the device: takes bytes from the backlog as a write would.
class BacklogLine : public ::testing::Test {
 protected:
  void Push(int first, int count) {
    for (int n = first; n < first + count; ++n) {
      backlog_.Push(NumberedFrame(n));
      ASSERT_LE(backlog_.Bytes(), kCapacity * kFrameSize);
    }
  }
  void Take(std::size_t count) {
    const std::span<const char> pending = backlog_.Pending();
    const std::size_t taken = std::min(count, pending.size());
    line_.append(pending.data(), taken);
    backlog_.Consume(taken);
  }
  void TakeAll() {
    while (!backlog_.Empty()) {
      Take(backlog_.Bytes());
    }
  }
  // The numbers of the frames on the line, after checking that each arrived whole.
  [[nodiscard]] std::vector<int> Received() const {
    EXPECT_EQ(line_.size() % kFrameSize, 0U);
    std::vector<int> numbers;
    for (std::size_t at = 0; at + kFrameSize <= line_.size(); at += kFrameSize) {
      const std::string_view frame(line_.data() + at, kFrameSize);
      const int number = FrameNumber(frame);
      EXPECT_GE(number, 0) << "frame at byte " << at << " is not whole";
      numbers.push_back(number);
    }
    return numbers;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) {
      numbers.push_back(n);
    }
    return numbers;
  }

  FrameBacklog backlog_;
  std::string line_;
};

TEST_F(BacklogLine, DropsTheOldestFramesWhenFull) {
  Push(0, static_cast<int>(kCapacity) + 10);
  EXPECT_EQ(backlog_.Bytes(), kCapacity * kFrameSize);
  TakeAll();
  EXPECT_EQ(Received(), Range(10, static_cast<int>(kCapacity) + 9));
}

TEST_F(BacklogLine, FinishesAFramePartlyOnTheLine) {
  Push(0, static_cast<int>(kCapacity));
  Take(5);
  Push(static_cast<int>(kCapacity), 3);
  TakeAll();
  std::vector<int> expected = Range(4, static_cast<int>(kCapacity) + 2);
  expected.insert(expected.begin(), 0);
  EXPECT_EQ(Received(), expected);
}

TEST_F(BacklogLine, EmptiesAndStartsAfresh) {
  Push(0, 3);
  Take(20);
  backlog_.Clear();
  EXPECT_TRUE(backlog_.Empty());
  EXPECT_EQ(backlog_.Bytes(), 0U);
  line_.clear();
  Push(7, 2);
  TakeAll();
  EXPECT_EQ(Received(), Range(7, 8));
}

// A paced sender's newest frame: what waits is stale, what has begun is finished first, and a
// frame equal to the one before it on the line is not sent again.
TEST_F(BacklogLine, ReplacingKeepsOnlyTheBegunFrameAndTheNewest) {
  Push(0, 5);
  Take(3);
  backlog_.PushReplacing(NumberedFrame(9));
  EXPECT_EQ(backlog_.Bytes(), 2 * kFrameSize - 3);
  TakeAll();
  EXPECT_EQ(Received(), (std::vector<int>{0, 9}));

  backlog_.PushReplacing(NumberedFrame(9));
  EXPECT_TRUE(backlog_.Empty());
  Push(10, 2);
  backlog_.PushReplacing(NumberedFrame(9));
  EXPECT_TRUE(backlog_.Empty());
  backlog_.PushReplacing(NumberedFrame(12));
  TakeAll();
  EXPECT_EQ(Received(), (std::vector<int>{0, 9, 12}));
}

// A device taking odd amounts at odd times, across the ring's wrap: whatever is dropped, what
// arrives is whole frames in rising order, and the newest always arrives.
TEST_F(BacklogLine, ArbitraryPartialWritesKeepFramesWholeAndInOrder) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> burst(0, 90);
  std::uniform_int_distribution<std::size_t> bite(0, 40);
  int next = 0;
  for (int round = 0; round < 2000; ++round) {
    const int count = burst(random) < 80 ? 1 : burst(random);
    Push(next, count);
    next += count;
    Take(bite(random));
  }
  TakeAll();
  const std::vector<int> numbers = Received();
  ASSERT_FALSE(numbers.empty());
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(numbers.back(), next - 1);
}

}  // namespace
}  // namespace tarvik
