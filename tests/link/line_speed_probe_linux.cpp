/*
 * Asks the kernel for both speeds as plain numbers; a refused request gives zeros.
 */
#include "tests/link/line_speed_probe.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace tarvik::test {

LineSpeeds ReadLineSpeeds(int fd) {
  termios2 line{};
  if (ioctl(fd, TCGETS2, &line) != 0) {
    return {};
  }
  return {line.c_ispeed, line.c_ospeed};
}

}  // namespace tarvik::test
