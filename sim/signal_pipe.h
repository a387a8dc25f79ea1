#pragma once
// Delivers SIGINT, SIGTERM, SIGHUP and SIGUSR1 to the event loop as bytes on a pipe, so they are
// handled between events like everything else instead of inside a signal handler.

#include <vector>

namespace tarvik::sim {

class SignalPipe {
 public:
  // Installs the handlers; there is at most one instance at a time. SIGPIPE is ignored, so that a
  // reader of the output going away does not end the run before the link is removed.
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable when a signal has arrived.
  [[nodiscard]] int ReadFd() const { return readFd_; }
  // The signals that arrived since the last call, in order; does not block.
  std::vector<int> Take();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

}  // namespace tarvik::sim
