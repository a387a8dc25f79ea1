// The serial device on Windows: a COM port opened for overlapped I/O, written without waiting.

#include <windows.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "link/frame_backlog.h"
#include "link/port_device.h"
#include "link/port_unit.h"

namespace tarvik {
namespace {

// A port another program holds is refused as access denied, never as a sharing violation.
constexpr std::array<OpenErrorMeaning, 4> kOpenErrors = {
    {{ERROR_FILE_NOT_FOUND, OpenFailure::kNoSuchDevice},
     {ERROR_PATH_NOT_FOUND, OpenFailure::kNoSuchDevice},
     {ERROR_ACCESS_DENIED, OpenFailure::kBusy},
     {ERROR_SHARING_VIOLATION, OpenFailure::kBusy}}};

// One overlapped write at a time keeps the frames in order; the ones behind it wait in the
// backlog. The write's bytes and its OVERLAPPED live here, untouched until the kernel is done.
class Win32PortDevice final : public BackloggedDevice {
 public:
  Win32PortDevice(HANDLE port, const DCB& line)
      : port_(port), line_(line), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  ~Win32PortDevice() override {
    if (inFlight_) {
      // The kernel owns `overlapped_` and `current_` until the write ends. A cancelled serial
      // write ends at once, so this wait does not wait for the line.
      CancelIoEx(port_, &overlapped_);
      DWORD ignored = 0;
      GetOverlappedResult(port_, &overlapped_, &ignored, TRUE);
    }
    CloseHandle(port_);
    if (event_ != nullptr) {
      CloseHandle(event_);
    }
  }

  void SetLine(std::optional<unsigned> speed) override {
    if (speed) {
      line_.BaudRate = *speed;
    }
    line_.ByteSize = 8;
    line_.Parity = NOPARITY;
    line_.StopBits = ONESTOPBIT;
    SetCommState(port_, &line_);
  }

  void Flush() override {
    while (!Gone()) {
      if (inFlight_ && !Reap()) {
        return;
      }
      if (sent_ == kFrameBytes) {
        if (Backlog().Empty()) {
          return;
        }
        const std::span<const char> next = Backlog().Pending();
        std::copy_n(next.begin(), kFrameBytes, current_.begin());
        Backlog().Consume(kFrameBytes);
        sent_ = 0;
      } else if (stalled_) {
        // A write time-out the port was left with let nothing through: try again at the next
        // call rather than spin here.
        stalled_ = false;
        return;
      }
      Start();
    }
  }

  [[nodiscard]] bool WantsWrite() const override {
    return !Gone() && (inFlight_ || sent_ < kFrameBytes || !Backlog().Empty());
  }
  // Windows has no descriptor to poll; the owner waits on the write's event instead.
  [[nodiscard]] int PollHandle() const override { return -1; }
  [[nodiscard]] void* WriteEvent() const override {
    if (!inFlight_) {
      return nullptr;
    }
    return event_ != nullptr ? event_ : port_;
  }
  [[nodiscard]] std::size_t BacklogBytes() const override {
    return Gone() ? 0 : Backlog().Bytes() + (kFrameBytes - sent_);
  }

 private:
  static constexpr std::size_t kFrameBytes = kFrameSize;

  void Start() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event_;
    // Done at once or pending, the outcome is collected by Reap: both report through overlapped_.
    if (WriteFile(port_, current_.data() + sent_, static_cast<DWORD>(kFrameBytes - sent_), nullptr,
                  &overlapped_) != 0 ||
        GetLastError() == ERROR_IO_PENDING) {
      inFlight_ = true;
    } else {
      Fail();
    }
  }

  // False while the write is still under way, or when it failed.
  bool Reap() {
    DWORD done = 0;
    if (GetOverlappedResult(port_, &overlapped_, &done, FALSE) == 0) {
      if (GetLastError() == ERROR_IO_INCOMPLETE) {
        return false;
      }
      inFlight_ = false;
      Fail();
      return false;
    }
    inFlight_ = false;
    const std::size_t taken = std::min<std::size_t>(done, kFrameBytes - sent_);
    sent_ += taken;
    Took(taken);
    stalled_ = done == 0;
    return true;
  }

  // The device is gone (unplugged, driver stopped): nothing more is tried on it.
  void Fail() {
    Lost();
    sent_ = kFrameBytes;
  }

  HANDLE port_;
  DCB line_;
  HANDLE event_;  // null if none could be made; the write then signals the port handle itself
  OVERLAPPED overlapped_{};
  std::array<char, kFrameBytes> current_{};
  std::size_t sent_ = kFrameBytes;  // of current_; all of it when no frame is being written
  bool inFlight_ = false;
  bool stalled_ = false;
};

}  // namespace

std::string DescribeLookup(const std::filesystem::path& /*programFolder*/,
                           std::string_view /*name*/) {
  return {};
}

// The name is opened as typed. Windows knows "COM1".."COM9" by their bare names only; from COM10
// on the user types the device path, "\\.\COM10".
std::unique_ptr<PortDevice> OpenPortDevice(const std::filesystem::path& /*programFolder*/,
                                           std::string_view name, OpenFailure& failure) {
  // The system would read the name only up to an embedded zero and open some other device.
  if (name.find('\0') != std::string_view::npos) {
    failure = OpenFailure::kNoSuchDevice;
    return nullptr;
  }
  const std::string device(name);
  HANDLE port = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    failure = FailureOf(kOpenErrors, GetLastError());
    return nullptr;
  }
  // A plain file or another device of that name opens as well; only a serial port has a DCB.
  DCB line{};
  line.DCBlength = sizeof(line);
  if (GetCommState(port, &line) == 0) {
    CloseHandle(port);
    failure = OpenFailure::kNotATerminal;
    return nullptr;
  }
  failure = OpenFailure::kNone;
  return std::make_unique<Win32PortDevice>(port, line);
}

bool PortUnit::NamesDevicePath(std::string_view portName) {
  return portName.starts_with(R"(\\.\)");
}

}  // namespace tarvik
