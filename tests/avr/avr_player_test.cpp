// The exported player on the robot's board: built around a small program for an ATmega328P at
// 16 MHz and run in simavr, it writes on its UART at 9600 baud the very frames tarvik-cli play
// sends, each within 2 ms of its due time on the simulated clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/cli/cli_test_support.h"
#include "tests/cli/player_program.h"
#include "tests/cli/timed_play.h"
#include "tests/support/child_process.h"

namespace tarvik::cli {
namespace {

using test::ChildProcess;

constexpr double kCyclesPerMs = 16000.0;

struct Written {
  unsigned long long cycle = 0;
  char byte = 0;
};

// `command`'s standard output, or a failure with its standard error.
std::vector<std::string> RunTool(const std::vector<std::string>& command, int expected = 0) {
  ChildProcess child(command);
  const int status = child.Wait();
  EXPECT_EQ(status, expected) << command[0] << ": " << child.ErrorOutput();
  return child.RemainingLines();
}

TEST(BoardPlayer, WritesPlaysFramesEachWithinTwoMillisecondsOfItsDueTime) {
#if !defined(TARVIK_AVR_GCC) || !defined(TARVIK_UART_TIMES)
  GTEST_SKIP() << "needs avr-gcc, avr-libc and simavr's library (scripts/install-deps test)";
#else
  const TempFolder folder;
  WriteBytes(folder / "model.txt", ReadBytes(TARVIK_EXAMPLE_WALK));
  WriteBytes(folder / "config.txt", "play.easing=ease-in-out\n");
  const CliRun exported =
      RunCliIn(folder.Path(), {"export", folder / "model.txt", "--format", "c-player", "--name",
                               "motion", "-o", folder / "motion.h"});
  ASSERT_EQ(exported.status, kExitOk) << exported.err;

  // Warning-free for the board as C99 and C++11.
  const std::vector<std::string> warnings = {
      "-mmcu=atmega328p", "-DF_CPU=16000000UL", "-Os", "-Wall", "-Wextra", "-pedantic", "-Werror"};
  std::vector<std::string> asCpp = {TARVIK_AVR_GXX, "-x", "c++", "-std=c++11", "-c"};
  asCpp.insert(asCpp.end(), warnings.begin(), warnings.end());
  asCpp.insert(asCpp.end(), {folder / "motion.h", "-o", folder / "header.o"});
  RunTool(asCpp);
  const std::string firmware = folder / "play.elf";
  std::vector<std::string> build = {TARVIK_AVR_GCC, "-std=c99", "-I", folder.Path().string()};
  build.insert(build.end(), warnings.begin(), warnings.end());
  build.insert(build.end(), {TARVIK_AVR_FIRMWARE, "-o", firmware});
  RunTool(build);
  ASSERT_FALSE(HasFailure());

  // The due times, from the same player built for this machine.
  WriteBytes(folder / "program.c", kPlayerProgram);
  RunTool({TARVIK_SKETCH_CXX, "-x", "c++", folder / "program.c", "-o", folder / "program"});
  const std::vector<PlayerFrame> player =
      ParsePlayerFrames(RunTool({(folder / "program").string()}));
  ASSERT_FALSE(player.empty());

  std::vector<Written> written;
  for (const std::string& line :
       RunTool({TARVIK_UART_TIMES, firmware, "atmega328p", "16000000", "60"})) {
    std::istringstream fields(line);
    Written byte;
    unsigned value = 0;
    if (fields >> byte.cycle >> value) {
      byte.byte = static_cast<char>(value);
      written.push_back(byte);
    }
  }
  // The first frame is due at the play's start.
  ASSERT_EQ(written.size(), player.size() * kFrameSize);
  const unsigned long long start = written.front().cycle;

  const TimedPlay play = PlayTimed(folder.Path(), folder / "model.txt", {}, player.size());
  EXPECT_EQ(play.status, 0) << play.err;
  ASSERT_EQ(play.frames.size(), player.size());
  double worst = 0;
  for (std::size_t i = 0; i < player.size(); ++i) {
    std::string frame;
    for (std::size_t k = 0; k < kFrameSize; ++k) {
      frame += written[i * kFrameSize + k].byte;
    }
    EXPECT_EQ(frame, play.frames[i].frame) << "frame " << i;
    const double at = static_cast<double>(written[i * kFrameSize].cycle - start) / kCyclesPerMs;
    const double error = at - static_cast<double>(player[i].due);
    worst = std::max(worst, std::abs(error));
    EXPECT_LE(std::abs(error), 2.0)
        << "frame " << i << " due at " << player[i].due << " ms, written at " << at;
  }
  RecordProperty("worst_due_error_ms", std::to_string(worst));
#endif
}

// The example sketch against the Arduino core's few names it uses, as avr-g++ builds a sketch; its
// walk.h is what export makes of the example walk today.
constexpr const char* kArduinoNames = R"(#include <stddef.h>
unsigned long millis(void);
struct SerialPort {
  void begin(unsigned long baud);
  size_t write(const char *bytes, size_t count);
};
extern SerialPort Serial;
)";

TEST(BoardPlayer, TheExampleSketchBuildsWithTheExampleWalk) {
#if !defined(TARVIK_AVR_GXX)
  GTEST_SKIP() << "needs avr-gcc and avr-libc (scripts/install-deps test)";
#else
  const TempFolder folder;
  WriteBytes(folder / "walk.txt", ReadBytes(TARVIK_EXAMPLE_WALK));
  WriteBytes(folder / "config.txt", "play.easing=ease-in-out\n");
  const CliRun exported = RunCliIn(
      folder.Path(), {"export", folder / "walk.txt", "--format", "c-player", "--name", "walk"});
  ASSERT_EQ(exported.status, kExitOk) << exported.err;
  const std::filesystem::path sketch = TARVIK_EXAMPLE_SKETCH;
  EXPECT_EQ(ReadBytes(sketch.parent_path() / "walk.h"), exported.out)
      << "export the example walk into the sketch's folder again";
  WriteBytes(folder / "Arduino.h", kArduinoNames);
  RunTool({TARVIK_AVR_GXX, "-mmcu=atmega328p", "-Os", "-x", "c++", "-std=c++11", "-Wall", "-Wextra",
           "-pedantic", "-Werror", "-include", folder / "Arduino.h", "-c", sketch.string(), "-o",
           folder / "sketch.o"});
#endif
}

}  // namespace
}  // namespace tarvik::cli
