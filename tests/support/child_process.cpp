/*
 * Starts a program with its standard output and error on pipes and lets a test read its lines,
 * signal it and collect its exit status. Output gathers in pending_ and error text in errors_;
 * ReadLine and Wait both fill them, and a descriptor of -1 marks a stream that has ended.
 * RemainingLines takes lines from pending_ without reading the pipe, so it is complete only after
 * Wait has drained it. The destructor kills and reaps a child that was not waited for.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tarvik::test {
namespace {

// Appends what `fd` has now; false at its end.
bool ReadSome(int fd, std::string& into) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    // A signal that interrupts the read is no end of the stream, so the read is repeated. End of
    // file and other errors both return false.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return false;
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // posix_spawn wants mutable char pointers, so they point into this local copy, which must not
  // change until the spawn is done. The list needs at least the program's path, which is used as
  // given, with no search through PATH.
  std::vector<std::string> strings = argv;
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& arg : strings) {
    pointers.push_back(arg.data());
  }
  pointers.push_back(nullptr);

  std::array<int, 2> out{};
  std::array<int, 2> err{};
  // Close-on-exec keeps the pipe ends out of the new program, and out of others spawned later,
  // where a stray write end would hold back end of file. The dup2 copies on standard output and
  // error do not carry the flag and stay open.
  if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The child starts with default signal handling whatever the test runner has set up.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (posix_spawn(&pid_, pointers[0], &actions, &attributes, pointers.data(), environ) != 0) {
    std::abort();
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write ends, or its reads would never see end of file after the
  // child exits.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    kill(pid_, SIGKILL);
    Wait();
  }
  close(out_);
  close(err_);
}

// Returns the next line without its newline, or nullopt when patience runs out or the output ends.
// An unfinished last line stays in pending_.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds patience) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (out_ < 0) {
      return std::nullopt;
    }
    // Rounding up turns a remaining 0.3 ms into a wait of 1 ms; rounding down would give 0 and end
    // the wait early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return std::nullopt;
    }
    // Standard error is read alongside, so that a chatty child never blocks on it.
    std::array<pollfd, 2> fds = {pollfd{out_, POLLIN, 0}, pollfd{err_, POLLIN, 0}};
    if (poll(fds.data(), err_ >= 0 ? 2 : 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      return std::nullopt;
    }
    if (err_ >= 0 && fds[1].revents != 0 && !ReadSome(err_, errors_)) {
      close(err_);
      err_ = -1;
    }
    if (fds[0].revents != 0 && !ReadSome(out_, pending_)) {
      close(out_);
      out_ = -1;
    }
  }
}

// Lines that do not match are discarded, and each ReadLine call starts its own patience, so the
// total wait can be longer than one.
std::optional<std::string> ChildProcess::ReadLineStartingWith(const std::string& prefix) {
  while (std::optional<std::string> line = ReadLine()) {
    if (line->starts_with(prefix)) {
      return line;
    }
  }
  return std::nullopt;
}

void ChildProcess::Signal(int signal) const { kill(pid_, signal); }

// Both pipes are drained before waitpid, because a child blocked on a full pipe would never exit.
// The status is kept, since a child can be reaped only once.
int ChildProcess::Wait() {
  if (status_) {
    return *status_;
  }
  while (out_ >= 0 || err_ >= 0) {
    // poll skips a negative descriptor and reports no events for it, so a closed stream can keep
    // its place in the array.
    std::array<pollfd, 2> fds = {pollfd{out_, POLLIN, 0}, pollfd{err_, POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (out_ >= 0 && fds[0].revents != 0 && !ReadSome(out_, pending_)) {
      close(out_);
      out_ = -1;
    }
    if (err_ >= 0 && fds[1].revents != 0 && !ReadSome(err_, errors_)) {
      close(err_);
      err_ = -1;
    }
  }
  int raw = 0;
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is reported as 128 plus its number, as shells do: SIGKILL gives 128 + 9 =
  // 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return *status_;
}

// Takes complete lines only: "a\nb\nc" gives "a" and "b" and leaves "c" in pending_.
std::vector<std::string> ChildProcess::RemainingLines() {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = pending_.find('\n'); end != std::string::npos;
       end = pending_.find('\n', start)) {
    lines.push_back(pending_.substr(start, end - start));
    start = end + 1;
  }
  pending_.erase(0, start);
  return lines;
}

}  // namespace tarvik::test
