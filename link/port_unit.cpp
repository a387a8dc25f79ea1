/*
 * Holds at most one open device and forwards frames to it, while remembering the last sent pose
 * and the outcome of the last open. OpenPort replaces the device through the injected opener, and
 * the text for a failed open is built later from the stored name and reason. Calls made while
 * closed do nothing or return a neutral value such as -1, null or zero.
 */
#include "link/port_unit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/decimal.h"
#include "link/port_device.h"

namespace tarvik {
namespace {

// Speed code zero means "hang up" to a terminal, and a negative rate means nothing: both keep
// the speed the port has.
std::optional<unsigned> SpeedToSet(int speed) {
  if (speed <= 0) {
    return std::nullopt;
  }
  return static_cast<unsigned>(speed);
}

}  // namespace

PortUnit::PortUnit(std::filesystem::path programFolder)
    : PortUnit(std::move(programFolder), OpenPortDevice) {}

PortUnit::PortUnit(std::filesystem::path programFolder, OpenDevice openDevice)
    : programFolder_(std::move(programFolder)), openDevice_(std::move(openDevice)) {}

// Defaulted here because the header only forward-declares PortDevice, and destroying the
// unique_ptr needs the complete type.
PortUnit::~PortUnit() = default;

bool PortUnit::OpenPort(std::string_view portName, std::string_view speedText) {
  // The device the unit held must be free before a name that may lead to it is opened again.
  ClosePort();
  ++openAttempts_;
  lastOpenName_ = portName;
  // The opener reports through lastOpenFailure_, so it must store kNone on success too, or
  // OpenFailureText would repeat an older reason.
  std::unique_ptr<PortDevice> device = openDevice_(programFolder_, portName, lastOpenFailure_);
  if (!device) {
    return false;
  }
  // When the text is no number, the Error leaves with `device`, which closes the port on its way.
  const int speed = StrToInt(speedText);
  device->SetLine(SpeedToSet(speed));
  // Stored only once the speed text has parsed, so a throw above leaves the unit closed.
  device_ = std::move(device);
  return true;
}

std::string PortUnit::OpenFailureText() const {
  std::string reason;
  switch (lastOpenFailure_) {
    case OpenFailure::kNone:
      return {};
    case OpenFailure::kNoSuchDevice: {
      reason = "no such device";
      // Empty when there is no search to describe, as for a device path on Linux; the parentheses
      // are then left out.
      const std::string lookedFor = DescribeLookup(programFolder_, lastOpenName_);
      if (!lookedFor.empty()) {
        reason += " (" + lookedFor + ")";
      }
      break;
    }
    case OpenFailure::kBusy:
      reason = "busy: another program (or another tarvik-cli or tarvik) has it open";
      break;
    case OpenFailure::kOtherSessionsTerminal:
      reason =
          "busy: it is the terminal of another session, where a shell or program runs (a link "
          "left by a tarvik-sim that has ended can lead there)";
      break;
    case OpenFailure::kAccessDenied:
      reason =
          "permission denied; serial ports usually belong to the group 'dialout': "
          "'sudo adduser $USER dialout', then log in again";
      break;
    case OpenFailure::kNotATerminal:
      reason = "not a terminal device (a serial port or pseudo-terminal)";
      break;
    case OpenFailure::kOther:
      reason = "it cannot be opened";
      break;
  }
  return "cannot open port '" + lastOpenName_ + "': " + reason;
}

void PortUnit::ClosePort() { device_.reset(); }

void PortUnit::WriteFrame(const TPositionFrame& frame) {
  if (device_) {
    device_->Write(frame, PortDevice::Queue::kBehind);
  }
}

// Compares only the 12 remembered bytes, so a frame that differs solely in its last byte counts as
// unchanged.
bool PortUnit::FrameDiffers(const TPositionFrame& frame) const {
  return !std::equal(LastSentFrame.begin(), LastSentFrame.end(), frame.begin());
}

// Remembers the pose even while closed, so FrameDiffers then reports the same pose as unchanged.
// Calling WriteFrame directly leaves the remembered pose alone.
void PortUnit::SendFrame(const TPositionFrame& frame) {
  std::copy_n(frame.begin(), LastSentFrame.size(), LastSentFrame.begin());
  WriteFrame(frame);
}

void PortUnit::SendLatestFrame(const TPositionFrame& frame) {
  std::copy_n(frame.begin(), LastSentFrame.size(), LastSentFrame.begin());
  if (device_) {
    device_->Write(frame, PortDevice::Queue::kReplacing);
  }
}

void PortUnit::Flush() {
  if (device_) {
    device_->Flush();
  }
}

bool PortUnit::WantsWrite() const { return device_ && device_->WantsWrite(); }

int PortUnit::PollHandle() const { return device_ ? device_->PollHandle() : -1; }

void* PortUnit::WriteEvent() const { return device_ ? device_->WriteEvent() : nullptr; }

std::size_t PortUnit::BacklogBytes() const { return device_ ? device_->BacklogBytes() : 0; }

bool PortUnit::IsOpen() const { return device_ != nullptr; }

// A lost device stays in device_, so IsOpen remains true alongside this until ClosePort or the
// next OpenPort.
bool PortUnit::DeviceGone() const { return device_ && device_->Gone(); }

// The division drops a partly taken frame: with 13-byte frames, 30 bytes count as 2.
long long PortUnit::FramesTaken() const {
  return device_ ? static_cast<long long>(device_->BytesTaken() / kFrameSize) : 0;
}

// The first matching row wins, and a code without a row becomes kOther.
OpenFailure FailureOf(std::span<const OpenErrorMeaning> meanings, unsigned long error) {
  for (const OpenErrorMeaning& meaning : meanings) {
    if (meaning.error == error) {
      return meaning.failure;
    }
  }
  return OpenFailure::kOther;
}

}  // namespace tarvik
