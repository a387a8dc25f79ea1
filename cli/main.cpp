// tarvik-cli: Tarvik Controller's model files, frames and port from the command line.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/program_folder.h"
#include "cli/commands.h"

namespace {

// The folder of the file as it was started, when the system cannot say where it lies.
std::filesystem::path ProgramFolder(const char* argv0) {
  std::filesystem::path folder = tarvik::ProgramFolder();
  if (folder.empty()) {
    std::error_code error;
    folder = std::filesystem::absolute(argv0, error).parent_path();
  }
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tarvik::cli::Context context;
  context.programFolder = ProgramFolder(argv[0]);
  context.progress = isatty(STDERR_FILENO) == 1;
  context.catchStopSignals = true;
  const int status = tarvik::cli::RunCli(args, std::cout, std::cerr, context);
  std::cout.flush();
  return std::cout ? status : tarvik::cli::kExitBadInput;
}
