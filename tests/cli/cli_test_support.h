#pragma once
// What the cli tests share: a fresh folder per test, real files in it, and running a command
// in-process with its outputs captured.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commands.h"
#include "tests/support/temp_folder.h"

namespace tarvik::cli::test {

using TempFolder = test_support::TempFolder;

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  ASSERT_TRUE(file.good()) << path;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace tarvik::cli::test
