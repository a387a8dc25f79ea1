// tarvik-cli: Tarvik Controller's model files, frames and port from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "cli/commands.h"
#include "cli/console.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = tarvik::cli::ProgramArguments(argc, argv);
  // Named so that it lives until main returns; an unnamed temporary would be gone before RunCli
  // writes anything.
  const tarvik::cli::Utf8Console console;
  tarvik::cli::Context context;
  context.programFolder = tarvik::DataFolder();
  context.input = &std::cin;
  context.standardStreams = true;
  context.progress = tarvik::cli::ErrorIsTerminal();
  context.catchStopSignals = true;
  const int status = tarvik::cli::RunCli(args, std::cout, std::cerr, context);
  std::cout.flush();
  std::cerr.flush();
  // Checked after the flush, so output that fails only then, as on a full disk, turns even a
  // successful status into kExitBadInput.
  return std::cout ? status : tarvik::cli::kExitBadInput;
}
