/*
 * Runs the simulator as a child process and gives a test its output, its signals and its exit
 * status. The constructor starts it with a pipe each for stdout and stderr. ReadLine takes lines
 * from stdout through buffered_, and Wait reads the rest of both pipes before it collects the
 * status. The destructor kills and collects a child that was not waited for.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tarvik::sim {
namespace {

// Reads both outputs to their ends together, so that neither fills up while the other is read.
void DrainBoth(int out, std::string& outText, int err, std::string& errText) {
  std::array<pollfd, 2> fds = {
      {{.fd = out, .events = POLLIN, .revents = 0}, {.fd = err, .events = POLLIN, .revents = 0}}};
  std::array<std::string*, 2> texts = {&outText, &errText};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // poll skips negative descriptors, so -1 marks an output that has ended. Any event leads to
      // a read, since a hangup can arrive without POLLIN.
      if (fds.at(i).fd < 0 || fds.at(i).revents == 0) {
        continue;
      }
      std::array<char, 4096> buffer{};
      const ssize_t n = ::read(fds.at(i).fd, buffer.data(), buffer.size());
      if (n > 0) {
        texts.at(i)->append(buffer.data(), static_cast<std::size_t>(n));
      } else {
        fds.at(i).fd = -1;
      }
    }
  }
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
  std::vector<std::string> argvStrings = {TARVIK_SIM_PATH};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argvStrings.size() + 1);
  for (std::string& arg : argvStrings) {
    // These pointers lead into argvStrings, which must not change or go away before the spawn.
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  std::array<int, 2> out{};
  std::array<int, 2> err{};
  // O_CLOEXEC closes the pipe ends when the child starts the program; the copies dup2 makes on
  // stdout and stderr do not inherit the flag and stay open.
  if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::abort();
  }
  // The parent then closes its write ends, as a pipe reports its end only when every writer has
  // closed it.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  ::close(out_);
  ::close(err_);
}

std::optional<std::string> SimProcess::ReadLine(std::chrono::milliseconds patience) {
  // One deadline covers the whole line, however many reads it takes. On a timeout or at the end of
  // output, an unfinished line stays in buffered_.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (const auto end = buffered_.find('\n'); end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{.fd = out_, .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) {
      return std::nullopt;
    }
    std::array<char, 4096> buffer{};
    const ssize_t n = ::read(out_, buffer.data(), buffer.size());
    if (n <= 0) {
      return std::nullopt;
    }
    buffered_.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

std::optional<std::string> SimProcess::ReadLineStartingWith(const std::string& prefix) {
  // Lines that do not match are dropped, and each ReadLine starts its wait afresh, so steady
  // output can stretch the total.
  while (auto line = ReadLine()) {
    if (line->starts_with(prefix)) {
      return line;
    }
  }
  return std::nullopt;
}

// Call this only before Wait, which sets pid_ to -1; kill takes that as every process it may
// signal.
void SimProcess::Signal(int signal) const { ::kill(pid_, signal); }

int SimProcess::Wait() {
  // Draining comes first because a child blocked on a full pipe would never exit. Lines left on
  // stdout go to buffered_, where ReadLine still finds them.
  DrainBoth(out_, buffered_, err_, errors_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFSIGNALED(status)) {
    // Follows the shell's convention: a child ended by SIGKILL (9) gives 137.
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}

}  // namespace tarvik::sim
