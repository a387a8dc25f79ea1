#pragma once
// Signals as bytes on a pipe: the handler only writes the signal's number, so an event loop or a
// waiting poll() wakes for it and handles it between events, not inside the handler.

#include <initializer_list>
#include <vector>

namespace tarvik {

class SignalPipe {
 public:
  // Whether a call the signal interrupts is restarted or returns EINTR for its caller to look.
  enum class Interrupted { kRestart, kReturn };

  // Installs the handlers; at most one instance at a time, since the handler has a single pipe to
  // write to. Throws Error when the pipe cannot be made. The previous handlers come back when it
  // goes.
  SignalPipe(std::initializer_list<int> numbers, Interrupted interrupted);
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;
  SignalPipe(SignalPipe&&) = delete;
  SignalPipe& operator=(SignalPipe&&) = delete;

  // Readable once a signal has arrived; each byte is the number of one signal.
  [[nodiscard]] int ReadFd() const { return readFd_; }
  // The signals that arrived since the last call, in order; does not block.
  std::vector<int> Take();

 private:
  struct Previous;

  std::vector<Previous> previous_;
  int readFd_ = -1;
  int writeFd_ = -1;
};

// The first signal waiting on a SignalPipe's `fd` without blocking, or 0 when none is (always so
// for fd -1).
int TakeSignal(int fd);

}  // namespace tarvik
