#pragma once
// What the cli tests share: a fresh folder per test, real files in it, and running a command
// in-process with its outputs captured.

#include <filesystem>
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

}  // namespace tarvik::cli
