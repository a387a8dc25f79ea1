#pragma once
// A program for this machine around an exported player named "motion" (motion.h beside it): it
// prints "DUE FRAME" for each frame, once through, or looping up to the due time it is given.

#include <cstdlib>
#include <string>
#include <vector>

namespace tarvik::cli {

constexpr const char* kPlayerProgram = R"(#include <stdio.h>
#include <stdlib.h>
#include "motion.h"

int main(int argc, char **argv) {
  motion_player player;
  char frame[14];
  long due;
  long until = argc > 1 ? atol(argv[1]) : -1;
  if (until < 0) {
    motion_player_start(&player);
  } else {
    motion_player_start_loop(&player);
  }
  frame[13] = 0;
  while ((due = motion_player_next(&player, frame)) >= 0 && (until < 0 || due <= until)) {
    printf("%ld %s\n", due, frame);
  }
  return 0;
}
)";

struct PlayerFrame {
  long due = 0;
  std::string text;
};

inline std::vector<PlayerFrame> ParsePlayerFrames(const std::vector<std::string>& lines) {
  std::vector<PlayerFrame> frames;
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ');
    frames.push_back({std::atol(line.substr(0, space).c_str()), line.substr(space + 1)});
  }
  return frames;
}

}  // namespace tarvik::cli
