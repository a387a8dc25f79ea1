#pragma once
// Turns the byte stream the controller writes into position frames, the way the robot's servo
// controller would read it.
//
// The rule, byte by byte:
// - A letter of FrameAlphabet joins the pending letters. Only the last 12 can still become a frame,
//   so a 13th pending letter pushes the oldest one out, and that one is bad.
// - "@" after exactly 12 pending letters completes a frame. "@" after fewer is bad, and so are the
//   pending letters.
// - Any other byte is bad, and so are the pending letters.
// Because a frame is always "the 12 letters just before an @", the decoder is back in step at the
// first whole frame after any damage: garbage letters before a frame, a lost "@" between two frames
// and a frame cut short at close all cost only their own bytes. Letters still pending when the
// stream ends count as bad once Finish() is called.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"

namespace tarvik::sim {

inline constexpr int kDefaultBase = 400;
inline constexpr std::size_t kFrameLetters = 12;

struct DecodedFrame {
  std::array<char, kFrameLetters> letters{};
  Pose positions{};

  bool operator==(const DecodedFrame&) const = default;
};

class FrameDecoder {
 public:
  // Each joint's position is base + 52 * index(high letter) + index(low letter).
  explicit FrameDecoder(int base);

  // Appends the frames completed by `bytes` to `frames`; a frame may be spread over many calls.
  void Feed(std::string_view bytes, std::vector<DecodedFrame>& frames);
  std::vector<DecodedFrame> Feed(std::string_view bytes);

  // The stream has ended: letters still waiting for their "@" are bad.
  void Finish();

  [[nodiscard]] int Base() const { return base_; }
  [[nodiscard]] std::uint64_t FrameCount() const { return frameCount_; }
  [[nodiscard]] std::uint64_t BadByteCount() const { return badByteCount_; }
  [[nodiscard]] std::size_t PendingCount() const { return pendingCount_; }

 private:
  void CompleteFrame(std::vector<DecodedFrame>& frames);

  int base_;
  std::array<char, kFrameLetters> pending_{};
  std::size_t pendingCount_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t badByteCount_ = 0;
};

// "XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600": the frame as received and its positions.
std::string DescribeFrame(const DecodedFrame& frame);
// "frame " and the description: the line the headless mode prints for each frame.
std::string FormatFrameLine(const DecodedFrame& frame);

}  // namespace tarvik::sim
