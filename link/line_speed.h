#pragma once
// Setting a line speed by its number rather than by one of the fixed speed codes, so rates such
// as 250000 are set exactly. Apart from the terminal header, which its implementation cannot share
// a source file with.

namespace tarvik {

// False, with the line as it was, when the device refuses `speed`.
bool SetExactLineSpeed(int fd, unsigned speed);

}  // namespace tarvik
