// The exported C header as a sketch uses it: compiled as C and as C++ with warnings as errors, its
// frame function giving the link's own frame for every pose, clamped ones included.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/child_process.h"

namespace tarvik::cli {
namespace {

using test::ChildProcess;

// Positions at and beyond both ends of what a frame carries above each base.
constexpr std::array<Pose, 6> kPoses = {{
    {400, 400, 400, 400, 400, 400},
    {0, 399, 401, 451, 452, 453},
    {3103, 3104, 65535, 1600, 2800, 2703},
    {664, 1428, 1414, 1407, 2070, 2178},
    {1, 51, 52, 53, 2704, 3000},
    {2755, 2756, 1000, 999, 100, 0},
}};

// Prints, for each pose, the frame the header's function builds, the frame the header holds and
// the pose's time.
constexpr const char* kSketch = R"(#include <stdio.h>
#include "walk.h"

int main(void) {
  int i;
  for (i = 0; i < walk_count; ++i) {
    char frame[14];
    walk_build_frame(walk[i], frame);
    frame[13] = 0;
    printf("%s %s %lu\n", frame, walk_frames[i], (unsigned long)walk_times_ms[i]);
  }
  return 0;
}
)";

struct Compiler {
  const char* name;
  std::vector<std::string> command;  // the compiler and its options; source and output follow
};

int RunProgram(const std::vector<std::string>& argv, std::vector<std::string>* lines,
               std::string& err) {
  ChildProcess child(argv);
  const int status = child.Wait();
  if (lines != nullptr) {
    *lines = child.RemainingLines();
  }
  err = child.ErrorOutput();
  return status;
}

TEST(ExportSketch, CompilesAsCAndCppAndBuildsTheLinksFrames) {
  std::vector<Compiler> compilers = {
      {"C++",
       {TARVIK_SKETCH_CXX, "-x", "c++", "-std=c++11", "-Wall", "-Wextra", "-pedantic", "-Werror"}}};
#ifdef TARVIK_SKETCH_CC
  compilers.push_back(
      {"C", {TARVIK_SKETCH_CC, "-x", "c", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"}});
#endif
  const TempFolder folder;
  std::string model;
  for (std::size_t i = 0; i < kPoses.size(); ++i) {
    for (const int position : kPoses[i]) {
      model += std::to_string(position) + ", ";
    }
    // Every other line with a time of its own.
    model += i % 2 == 0 ? std::to_string(100 * i) + ",\r\n" : "\r\n";
  }
  WriteBytes(folder / "walk.txt", model);
  WriteBytes(folder / "sketch.c", kSketch);
  // Lines without a time take the window's default.
  WriteBytes(folder / "config.txt", "play.interval=250\n");

  for (const int base : {400, 0, 1000}) {
    const std::string header = folder / "walk.h";
    const CliRun exported =
        RunCliIn(folder.Path(), {"export", folder / "walk.txt", "--format", "c-header", "--base",
                                 std::to_string(base), "-o", header});
    ASSERT_EQ(exported.status, kExitOk) << exported.err;
    for (const Compiler& compiler : compilers) {
      SCOPED_TRACE(std::string(compiler.name) + ", base " + std::to_string(base));
      std::vector<std::string> command = compiler.command;
      const std::string program = folder / "sketch";
      command.insert(command.end(), {folder / "sketch.c", "-o", program});
      std::string err;
      ASSERT_EQ(RunProgram(command, nullptr, err), 0) << err;
      std::vector<std::string> lines;
      ASSERT_EQ(RunProgram({program}, &lines, err), 0) << err;
      ASSERT_EQ(lines.size(), kPoses.size());
      for (std::size_t i = 0; i < kPoses.size(); ++i) {
        // The function's frame, the stored one, the time.
        std::string expected(FrameText(BuildFrame(kPoses[i], base)));
        expected += " " + expected + " ";
        expected += i % 2 == 0 ? std::to_string(100 * i) : "250";
        EXPECT_EQ(lines[i], expected) << "pose " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tarvik::cli
