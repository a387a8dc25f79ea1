#include "link/line_speed.h"

// The kernel's own termios2 and its ioctls; <termios.h> must not come into this file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <array>
#include <utility>

namespace tarvik {
namespace {

// Rates that have a speed code are set through it, so tools that read only the code (stty, an
// older C library) still see the right speed.
constexpr auto kSpeedCodes = std::to_array<std::pair<unsigned, tcflag_t>>({
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
});

tcflag_t SpeedCode(unsigned speed) {
  for (const auto& [rate, code] : kSpeedCodes) {
    if (rate == speed) {
      return code;
    }
  }
  return BOTHER;
}

}  // namespace

bool SetExactLineSpeed(int fd, unsigned speed) {
  termios2 line{};
  if (ioctl(fd, TCGETS2, &line) != 0) {
    return false;
  }
  // An input speed code of zero makes the input follow the output speed.
  line.c_cflag &= ~static_cast<tcflag_t>(CBAUD | CIBAUD);
  line.c_cflag |= SpeedCode(speed);
  line.c_ispeed = speed;
  line.c_ospeed = speed;
  return ioctl(fd, TCSETS2, &line) == 0;
}

}  // namespace tarvik
