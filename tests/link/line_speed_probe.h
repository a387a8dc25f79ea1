#pragma once
// Reads a terminal's speeds as numbers, which the C library's termios cannot do for every rate.

namespace tarvik::test {

struct LineSpeeds {
  unsigned input = 0;
  unsigned output = 0;
};

LineSpeeds ReadLineSpeeds(int fd);

}  // namespace tarvik::test
