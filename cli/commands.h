#pragma once
// tarvik-cli's commands as functions of their arguments and streams, so that they can be run
// in-process.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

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
  // What a FILE of "-" reads; none makes "-" an error.
  std::istream* input = nullptr;
  // Whether `input` and the output stream are the process's own standard streams, so that a path
  // naming the file behind one of them is known for it.
  bool standardStreams = false;
};

// The name that stands for standard input as a FILE, and for standard output after -o.
inline constexpr std::string_view kStandardStream = "-";

// `args` without the program's name. Returns the exit status.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const Context& context);

}  // namespace tarvik::cli
