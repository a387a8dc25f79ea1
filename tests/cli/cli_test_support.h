#pragma once
// What the cli tests share: a fresh folder per test, real files in it, and running a command
// in-process with its outputs captured.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "tests/support/file_bytes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace tarvik::cli {

using test::ReadBytes;
using test::RowName;
using test::TempFolder;
using test::WriteBytes;

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs tarvik-cli's command line in this process with `folder` as the program folder.
inline CliRun RunCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args,
                       bool progress = false) {
  std::ostringstream out;
  std::ostringstream err;
  Context context;
  context.programFolder = folder;
  context.progress = progress;
  CliRun run;
  run.status = RunCli(args, out, err, context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// How much more memory (KiB) a run of `args` took at its peak than the process held before it,
// run in a child of its own so that nothing this test holds counts; nothing when the child could
// not report or the run ended with another status than `expected`.
inline std::optional<long> PeakGrowthKiB(const std::filesystem::path& folder,
                                         const std::vector<std::string>& args, int expected) {
  int report[2];  // NOLINT(modernize-avoid-c-arrays): as pipe takes them
  if (pipe(report) != 0) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::ostream discard(nullptr);
    Context context;
    context.programFolder = folder;
    const int status = RunCli(args, discard, discard, context);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const long grown = after.ru_maxrss - before.ru_maxrss;
    const bool written = write(report[1], &grown, sizeof grown) == sizeof grown;
    _exit(written && status == expected ? 0 : 1);
  }
  close(report[1]);
  long grownKiB = -1;
  const bool read = child > 0 && ::read(report[0], &grownKiB, sizeof grownKiB) ==
                                     static_cast<ssize_t>(sizeof grownKiB);
  close(report[0]);
  int status = -1;
  if (child > 0) {
    waitpid(child, &status, 0);
  }
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return grownKiB;
}

}  // namespace tarvik::cli
