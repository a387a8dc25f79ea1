// Windows: the words from the wide command line, the console's code page, and the waits: a
// waitable timer and an event that the console's Ctrl+C handler sets.

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "base/error.h"
#include "cli/console.h"

namespace tarvik::cli {
namespace {

// Windows 10 1803 and later fire a timer made with this flag without rounding it to the system's
// clock tick; the headers of older SDKs do not know it, and older systems refuse it.
constexpr DWORD kHighResolutionTimer = 0x00000002;

// The handler runs on a thread the system starts for each event; it only sets the event, which
// the player's thread waits on. There is one instance at a time.
std::atomic<HANDLE> gStopEvent{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event) {
  // Closing the console, logging off and shutting down end the process as they would anyway.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  SetEvent(gStopEvent.load());
  return TRUE;
}

HANDLE MakeTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer == nullptr) {
    timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  if (timer == nullptr) {
    throw Error("cannot set up the player's timer");
  }
  return timer;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    return {argv + std::min(argc, 1), argv + argc};
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    const int length = static_cast<int>(wcslen(words[i]));
    std::string word(static_cast<std::size_t>(length) * 3, '\0');
    const int written = WideCharToMultiByte(CP_UTF8, 0, words[i], length, word.data(),
                                            static_cast<int>(word.size()), nullptr, nullptr);
    word.resize(static_cast<std::size_t>(std::max(written, 0)));
    arguments.push_back(std::move(word));
  }
  LocalFree(words);
  return arguments;
}

namespace {

// A stream's text to a console, as UTF-16: whole characters go out at each flush, and the bytes
// of one that a write split stay until the rest comes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
  ConsoleBuffer(ConsoleBuffer&&) = delete;
  ConsoleBuffer& operator=(ConsoleBuffer&&) = delete;
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      pending_ += traits_type::to_char_type(c);
      if (pending_.size() >= kFlushBytes) {
        sync();
      }
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushBytes) {
      sync();
    }
    return count;
  }

  int sync() override {
    const std::size_t whole = WholeUtf8Length(pending_);
    if (whole == 0) {
      return 0;
    }
    std::wstring wide(whole, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole),
                                           wide.data(), static_cast<int>(wide.size()));
    pending_.erase(0, whole);
    for (int done = 0; done < length;) {
      DWORD written = 0;
      if (WriteConsoleW(console_, wide.data() + done, static_cast<DWORD>(length - done), &written,
                        nullptr) == 0 ||
          written == 0) {
        return -1;
      }
      done += static_cast<int>(written);
    }
    return 0;
  }

 private:
  static constexpr std::size_t kFlushBytes = 4096;
  HANDLE console_;
  std::string pending_;
};

// `stream` written to the console that `handle` is, for as long as this lives; nothing changes
// for a pipe or a file.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, DWORD handle) : stream_(stream) {
    HANDLE standard = GetStdHandle(handle);
    DWORD mode = 0;
    if (standard != nullptr && standard != INVALID_HANDLE_VALUE &&
        GetConsoleMode(standard, &mode) != 0) {
      stream_.flush();
      buffer_ = std::make_unique<ConsoleBuffer>(standard);
      previous_ = stream_.rdbuf(buffer_.get());
    }
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;
  ConsoleStream(ConsoleStream&&) = delete;
  ConsoleStream& operator=(ConsoleStream&&) = delete;
  ~ConsoleStream() {
    if (buffer_) {
      stream_.flush();
      stream_.rdbuf(previous_);
    }
  }

 private:
  std::ostream& stream_;
  std::unique_ptr<ConsoleBuffer> buffer_;
  std::streambuf* previous_ = nullptr;
};

}  // namespace

struct Utf8Console::System {
  ConsoleStream out{std::cout, STD_OUTPUT_HANDLE};
  ConsoleStream error{std::cerr, STD_ERROR_HANDLE};
};

Utf8Console::Utf8Console() : system_(std::make_unique<System>()) {}

Utf8Console::~Utf8Console() = default;

bool ErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool IsStandardStreamFile(const std::filesystem::path& path, StandardStream stream) {
  HANDLE standard =
      GetStdHandle(stream == StandardStream::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
  if (standard == nullptr || standard == INVALID_HANDLE_VALUE ||
      GetFileType(standard) != FILE_TYPE_DISK) {
    return false;
  }
  HANDLE named =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  const bool same = GetFileInformationByHandle(named, &a) != 0 &&
                    GetFileInformationByHandle(standard, &b) != 0 &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

struct PlayWait::System {
  HANDLE timer = nullptr;
  HANDLE stop = nullptr;  // manual reset: once set, every later wait ends at once too

  [[nodiscard]] int Stopped() const {
    return stop != nullptr && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0 ? SIGINT : 0;
  }

  // Until `wake` or a stop, whichever comes first.
  [[nodiscard]] int WaitUntil(std::optional<PlayClock::time_point> wake) const {
    std::array<HANDLE, 2> handles{};
    DWORD count = 0;
    if (stop != nullptr) {
      handles[count++] = stop;
    }
    if (wake) {
      const auto left =
          std::chrono::ceil<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(
              *wake - PlayClock::now());
      if (left.count() <= 0) {
        return Stopped();
      }
      // A negative due time is relative, in units of 100 ns.
      LARGE_INTEGER due{};
      due.QuadPart = -left.count();
      if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) == 0) {
        throw Error("cannot set the player's timer");
      }
      handles[count++] = timer;
    }
    if (count == 0) {
      // Nothing could ever end this wait; the caller asks for one only while frames wait.
      return 0;
    }
    if (WaitForMultipleObjects(count, handles.data(), FALSE, INFINITE) == WAIT_FAILED) {
      throw Error("cannot wait for the player's timer");
    }
    return Stopped();
  }
};

PlayWait::PlayWait(bool catchStops, int lineSpeed)
    : system_(std::make_unique<System>()), lineSpeed_(lineSpeed) {
  system_->timer = MakeTimer();
  if (catchStops) {
    system_->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (system_->stop == nullptr) {
      CloseHandle(system_->timer);
      throw Error("cannot set up Ctrl+C handling");
    }
    gStopEvent = system_->stop;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  }
}

PlayWait::~PlayWait() {
  if (system_->stop != nullptr) {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    gStopEvent = nullptr;
    CloseHandle(system_->stop);
  }
  CloseHandle(system_->timer);
}

// An overlapped write gives no handle to wait on for room in the port, so while frames wait the
// port is looked at again after the time one frame takes on the line.
int PlayWait::Wait(PortUnit& port, std::optional<PlayClock::time_point> due) {
  if (!port.WantsWrite()) {
    return system_->WaitUntil(due);
  }
  // Ten bit times per byte: start, eight data bits, stop; at least a millisecond.
  const auto frameTime = std::max<std::chrono::microseconds>(
      std::chrono::milliseconds(1),
      std::chrono::microseconds(static_cast<long long>(kFrameSize) * 10 * 1'000'000 /
                                std::max(lineSpeed_, 1)));
  const PlayClock::time_point next = PlayClock::now() + frameTime;
  return system_->WaitUntil(due ? std::min(*due, next) : next);
}

// Windows reports a serial write done once the driver has taken its bytes for the device; the
// port keeps no queue of its own for closing to give up.
int PlayWait::WaitForLine(PortUnit& /*port*/) { return system_->Stopped(); }

}  // namespace tarvik::cli
