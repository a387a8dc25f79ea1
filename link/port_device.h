#pragma once
// What PortUnit needs from a serial device; the operating system's has one implementation per
// platform, chosen by the build.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/frame.h"
#include "link/port_unit.h"

namespace tarvik {

class PortDevice {
 public:
  PortDevice() = default;
  PortDevice(const PortDevice&) = delete;
  PortDevice& operator=(const PortDevice&) = delete;
  PortDevice(PortDevice&&) = delete;
  PortDevice& operator=(PortDevice&&) = delete;
  // Releases the device, leaving it free for the next program, and never waits for the line.
  virtual ~PortDevice() = default;

  // Sets 8 data bits, no parity and one stop bit, and the speed when one is given; everything
  // else stays as the device had it. A setting the device refuses is dropped silently.
  virtual void SetLine(std::optional<unsigned> speed) = 0;

  // How a frame joins those still waiting: behind them (FrameBacklog::Push), or in their place
  // (FrameBacklog::PushReplacing).
  enum class Queue { kBehind, kReplacing };

  // Never waits: what the device cannot take now goes to the backlog. Once the device is gone,
  // both do nothing.
  virtual void Write(const TPositionFrame& frame, Queue queue) = 0;
  virtual void Flush() = 0;

  [[nodiscard]] virtual bool WantsWrite() const = 0;
  // Whether a write failed for good: the device went away.
  [[nodiscard]] virtual bool Gone() const = 0;
  // Bytes the device has taken since it was opened.
  [[nodiscard]] virtual unsigned long long BytesTaken() const = 0;
  [[nodiscard]] virtual int PollHandle() const = 0;
  // On Windows, the event the write under way sets when it ends (a HANDLE); null while none is
  // under way, and on a system whose devices have a descriptor to poll instead.
  [[nodiscard]] virtual void* WriteEvent() const { return nullptr; }
  [[nodiscard]] virtual std::size_t BacklogBytes() const = 0;
};

// A system's error code for a failed open, and what it tells the user.
struct OpenErrorMeaning {
  unsigned long error;
  OpenFailure failure;
};
// What `error` means by a backend's `meanings`; kOther for a code they do not name.
OpenFailure FailureOf(std::span<const OpenErrorMeaning> meanings, unsigned long error);

// Where a name that led to no device was looked for, such as "looked for <folder>/COM3, then
// /dev/COM3"; empty when the name is opened as it is.
std::string DescribeLookup(const std::filesystem::path& programFolder, std::string_view name);

// The platform's OpenDevice: null, with `failure` saying why, when `name` does not lead to a
// terminal device that could be taken exclusively.
std::unique_ptr<PortDevice> OpenPortDevice(const std::filesystem::path& programFolder,
                                           std::string_view name, OpenFailure& failure);

}  // namespace tarvik
