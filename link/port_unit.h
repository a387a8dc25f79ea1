#pragma once
// The one serial port through which frames reach the robot, and the rule that an unchanged pose
// is not written again. Write-only; nothing here ever blocks the caller's thread.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/frame.h"

namespace tarvik {

// Why the last OpenPort returned false; the Connect command shows nothing, a front end may hint.
// kOtherSessionsTerminal is busy too, for a reason worth telling: the terminal is where another
// session (a shell, a program) takes its input and shows its output.
enum class OpenFailure {
  kNone,
  kNoSuchDevice,
  kBusy,
  kOtherSessionsTerminal,
  kAccessDenied,
  kNotATerminal,
  kOther
};

class PortDevice;  // a serial device: the platform's backend, one source file per platform

// How a PortUnit opens the device a port name leads to: null, with `failure` saying why, when it
// cannot. `programFolder` is where a user's link for a bare name may lie.
using OpenDevice = std::function<std::unique_ptr<PortDevice>(
    const std::filesystem::path& programFolder, std::string_view name, OpenFailure& failure)>;

class PortUnit {
 public:
  // Whole frames kept while the device does not take them; past this the oldest are dropped.
  static constexpr std::size_t kBacklogFrames = 64;

  // A port name without a path separator is first looked for in `programFolder` (a link a user or
  // the virtual robot made there), then as a system device name.
  explicit PortUnit(std::filesystem::path programFolder);
  // The same over devices of another kind than the platform's, such as a line held in memory.
  PortUnit(std::filesystem::path programFolder, OpenDevice openDevice);
  ~PortUnit();
  PortUnit(const PortUnit&) = delete;
  PortUnit& operator=(const PortUnit&) = delete;

  // Whether `portName` is a device path rather than a "COM" name with a number: on POSIX a name
  // with a "/", on Windows one in the "\\.\" device namespace.
  [[nodiscard]] static bool NamesDevicePath(std::string_view portName);

  // Opens the named terminal device exclusively and sets speed, 8 data bits, no parity, one stop
  // bit. False when it cannot be opened; throws Error with the conversion text (port closed
  // again) when `speedText` is not a decimal integer. A speed the device refuses is not reported,
  // and a speed of zero or below keeps the device's speed. A port already open is closed first.
  bool OpenPort(std::string_view portName, std::string_view speedText);
  void ClosePort();

  // Starts writing the 13 bytes and returns at once; the outcome is not checked.
  void WriteFrame(const TPositionFrame& frame);
  // The send rule: a sender asks FrameDiffers and, only if true, calls SendFrame.
  [[nodiscard]] bool FrameDiffers(const TPositionFrame& frame) const;
  void SendFrame(const TPositionFrame& frame);
  // SendFrame for a sender that paces its own frames (a playback): when the line stalls, the
  // newest frame replaces those still waiting instead of queueing behind them.
  void SendLatestFrame(const TPositionFrame& frame);

  // For the event loop: while WantsWrite(), call Flush() when PollHandle() is writable or reports
  // a hang-up. A device that has gone away stops wanting to write until the port is opened again.
  void Flush();
  [[nodiscard]] bool WantsWrite() const;
  [[nodiscard]] int PollHandle() const;  // -1 while closed
  // Where there is no descriptor (Windows' overlapped writes): the event (a HANDLE) the write
  // under way sets when it ends, so the loop can wait on it and then Flush. Null while no write
  // is under way; while WantsWrite() then, the owner looks again shortly (a write time-out the
  // port was left with let nothing through, and Flush tries again at its next call).
  [[nodiscard]] void* WriteEvent() const;
  [[nodiscard]] std::size_t BacklogBytes() const;
  [[nodiscard]] bool IsOpen() const;
  // Whether the open device went away (a write failed for good, as when an adapter is pulled).
  [[nodiscard]] bool DeviceGone() const;
  // Whole frames the open device has taken; those still in the backlog or dropped from it are not.
  [[nodiscard]] long long FramesTaken() const;
  [[nodiscard]] OpenFailure LastOpenFailure() const { return lastOpenFailure_; }
  // How often OpenPort has run: a front end can tell whether a command tried a port.
  [[nodiscard]] unsigned long long OpenAttempts() const { return openAttempts_; }
  // What every front end shows after a failed OpenPort: the name it tried and why it failed, with
  // what to do about it, such as "cannot open port 'COM3': busy: ...". Empty after a success.
  [[nodiscard]] std::string OpenFailureText() const;

  // Set by the Connect and Disconnect commands; every sender checks it first.
  bool PortConnected = false;
  // Bytes 0..11 of the last frame handed to WriteFrame; zero bytes, which no frame equals, at
  // start.
  std::array<char, 12> LastSentFrame{};

 private:
  std::filesystem::path programFolder_;
  OpenDevice openDevice_;
  std::unique_ptr<PortDevice> device_;
  OpenFailure lastOpenFailure_ = OpenFailure::kNone;
  std::string lastOpenName_;  // the name the last OpenPort tried
  unsigned long long openAttempts_ = 0;
};

}  // namespace tarvik
