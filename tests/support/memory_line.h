#pragma once
// A serial line held in memory, for tests of the program above its port where no pseudo-terminal
// is at hand: a PortUnit opens it by its name, and the test reads back what was written.

#include <memory>
#include <string>

#include "link/port_unit.h"

namespace tarvik::test {

class MemoryLine {
 public:
  explicit MemoryLine(std::string name = "COM3");

  // Opens this line for its name, exclusively as a serial port is opened: busy while a device on
  // it is open, no such device for any other name. The devices may outlive the line.
  [[nodiscard]] OpenDevice Opener() const;
  // Everything written since the last call. The line takes every write whole, at once.
  std::string Received();

  // What the line and the devices opened on it share.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tarvik::test
