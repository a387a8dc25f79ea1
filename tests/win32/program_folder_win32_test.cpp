/*
 * Checks that ProgramFolder returns an absolute path to the folder holding the test program, which
 * is looked up by name.
 */
#include "base/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvik {
namespace {

TEST(ProgramFolder, IsTheFolderOfThisTestProgram) {
  const std::filesystem::path folder = ProgramFolder();
  ASSERT_TRUE(folder.is_absolute()) << folder;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "win32_tests.exe")) << folder;
}

}  // namespace
}  // namespace tarvik
