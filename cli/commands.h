#pragma once
// tarvik-cli's commands as functions of their arguments and streams, so that they can be run
// in-process.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace tarvik::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitLinesFail = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitPortFailed = 3;

struct Context {
  // Where a bare port name and config.dt are looked for unless --folder says otherwise.
  std::filesystem::path programFolder;
  // Whether play may show a progress line on `err`: only a terminal can overwrite a line.
  bool progress = false;
  // Whether play takes over SIGINT and SIGTERM to stop in order; a test process keeps its own.
  bool catchStopSignals = false;
};

// `args` without the program's name. Returns the exit status.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const Context& context);

}  // namespace tarvik::cli
