// tarvik-cli: Tarvik Controller's model files, frames and port from the command line.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"

namespace {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    return self.parent_path();
  }
  return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tarvik::cli::Context context;
  context.programFolder = ExecutableFolder(argv[0]);
  context.progress = tarvik::cli::ErrorIsTerminal();
  context.catchStopSignals = true;
  const int status = tarvik::cli::RunCli(args, std::cout, std::cerr, context);
  std::cout.flush();
  return std::cout ? status : tarvik::cli::kExitBadInput;
}
