#pragma once
// SIGINT and SIGTERM as bytes on a pipe, so that a waiting poll() wakes for them and the player
// can say how far it got instead of dying mid-frame.

namespace tarvik::cli {

class StopSignals {
 public:
  // Installs the handlers; at most one instance at a time. The previous handlers come back when it
  // goes.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  StopSignals(StopSignals&&) = delete;
  StopSignals& operator=(StopSignals&&) = delete;

  // Readable once a signal has arrived; each byte is the number of one signal.
  [[nodiscard]] int ReadFd() const { return readFd_; }

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

// The first signal waiting on `fd` without blocking, or 0 when none is (always so for fd -1).
int TakeStopSignal(int fd);

}  // namespace tarvik::cli
