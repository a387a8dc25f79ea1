// The example walk's player on an ATmega328P (in-between frames on, ease-in-out, 9600 baud): the
// flash and RAM of a board program playing it beside the same program without the player
// (avr-size), the player's state in bytes, and how far from its due time each frame reaches the
// UART in simavr.
//
//   board_figures

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "tests/cli/player_program.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik::bench::Format;
using tarvik::bench::PrintRow;
using tarvik::bench::Ratio;

constexpr double kUnoFlash = 32256;  // an Uno's flash for sketches, past its boot loader
constexpr double kUnoRam = 2048;
// The 16 MHz clock given as F_CPU and to the simulator, per millisecond: 8000 cycles are 0.5 ms.
constexpr double kCyclesPerMs = 16000;

// The command's standard output; empty when it failed.
std::string Output(const std::string& command, bool& ok) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ok = false;
    return text;
  }
  char chunk[4096];
  std::size_t got = 0;
  // fread gives 0 at the end of the output as on an error, and append takes the length, so a zero
  // byte in the text does not cut it short.
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    text.append(chunk, got);
  }
  ok = ok && pclose(pipe) == 0;
  return text;
}

// popen hands the command to a shell, so the quotes keep a path with spaces one word; the path
// itself must hold no single quote.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Initialised data counts twice, since its start values lie in flash and are copied to RAM: text
// 2000, data 20 and bss 10 make 2020 B of flash and 30 B of RAM.
struct Size {
  double flash = 0;  // text + data
  double ram = 0;    // data + bss
};

// avr-size's Berkeley line of `elf`.
Size SizeOf(const std::filesystem::path& elf, bool& ok) {
  std::istringstream lines(Output(std::string(TARVIK_AVR_SIZE) + " " + Quoted(elf), ok));
  std::string header;
  // The column titles come first and would stop the number reading below.
  std::getline(lines, header);
  double text = 0;
  double data = 0;
  double bss = 0;
  lines >> text >> data >> bss;
  return {text + data, data + bss};
}

}  // namespace

int main() {
  const tarvik::test::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  std::filesystem::copy_file(TARVIK_EXAMPLE_WALK, dir / "walk.txt");
  // Each stream is a temporary, closed at the end of its statement, so the file is complete before
  // a command reads it.
  std::ofstream(dir / "config.txt") << "play.easing=ease-in-out\n";
  std::ofstream(dir / "program.c") << tarvik::cli::kPlayerProgram;
  // A lone variable of the type makes the AVR compiler state its size in the symbol table; sizeof
  // on the host could differ, as ints and pointers are wider there.
  std::ofstream(dir / "state.c") << "#include \"motion.h\"\nmotion_player state;\n";
  // Output never sets this back to true, so one test after a run of commands tells whether any of
  // them failed.
  bool ok = true;
  // The export comes before the compilers because state.c includes the motion.h it writes.
  Output(std::string(TARVIK_CLI_PATH) + " export " + Quoted(dir / "walk.txt") +
             " --format c-player --name motion --folder " + Quoted(dir) + " -o " +
             Quoted(dir / "motion.h"),
         ok);
  // Both board programs get the same flags, so the difference in their sizes comes from their
  // sources alone.
  const std::string avr = std::string(TARVIK_AVR_GCC) +
                          " -mmcu=atmega328p -DF_CPU=16000000UL -Os -std=c99 -I " + Quoted(dir);
  Output(avr + " " + TARVIK_PLAY_FIRMWARE + " -o " + Quoted(dir / "play.elf"), ok);
  Output(avr + " " + TARVIK_BARE_FIRMWARE + " -o " + Quoted(dir / "bare.elf"), ok);
  Output(avr + " -c " + Quoted(dir / "state.c") + " -o " + Quoted(dir / "state.o"), ok);
  // The same player built for the host supplies the due times that the simulated board is measured
  // against.
  Output(std::string(TARVIK_HOST_CXX) + " -x c++ " + Quoted(dir / "program.c") + " -o " +
             Quoted(dir / "program"),
         ok);
  if (!ok) {
    std::fprintf(stderr, "board_figures: the board programs could not be made\n");
    return 1;
  }
  const Size play = SizeOf(dir / "play.elf", ok);
  const Size bare = SizeOf(dir / "bare.elf", ok);
  // "VALUE SIZE KIND state": the player's state as a variable of its own.
  std::istringstream symbols(
      Output(std::string(TARVIK_AVR_NM) + " -S " + Quoted(dir / "state.o"), ok));
  // Stays -1 when no such symbol turns up, which fails the row below.
  double stateBytes = -1;
  for (std::string line; std::getline(symbols, line);) {
    std::istringstream fields(line);
    std::string value;
    std::string size;
    std::string kind;
    std::string name;
    if (fields >> value >> size >> kind >> name && name == "state") {
      // avr-nm prints sizes in hexadecimal: "0000001c" is 28 bytes.
      stateBytes = static_cast<double>(std::stoul(size, nullptr, 16));
    }
  }

  std::vector<std::string> lines;
  std::istringstream frames(Output(Quoted(dir / "program"), ok));
  for (std::string line; std::getline(frames, line);) {
    lines.push_back(line);
  }
  const std::vector<tarvik::cli::PlayerFrame> due = tarvik::cli::ParsePlayerFrames(lines);
  std::istringstream written(Output(
      std::string(TARVIK_UART_TIMES) + " " + Quoted(dir / "play.elf") + " atmega328p 16000000 60",
      ok));
  std::vector<unsigned long long> firstBytes;  // the cycle of each frame's first byte
  std::size_t bytes = 0;
  for (std::string line; std::getline(written, line);) {
    std::istringstream fields(line);
    unsigned long long cycle = 0;
    if (fields >> cycle && line.rfind("end", 0) != 0) {
      // A frame is 13 bytes, so bytes 0, 13, 26 and so on open one. The count holds only while the
      // program sends nothing but frames: a stray byte would shift every later start.
      if (bytes++ % 13 == 0) {
        firstBytes.push_back(cycle);
      }
    }
  }
  double worst = -1;
  // Frames are paired by position, so a missing or extra one makes the comparison meaningless;
  // worst then stays -1 and the row reads "failed".
  if (ok && !firstBytes.empty() && firstBytes.size() == due.size()) {
    worst = 0;
    for (std::size_t i = 0; i < due.size(); ++i) {
      // Times run from the first frame's first byte, which leaves the board's start-up out. A
      // frame 3,216,000 cycles later is at 201 ms; due at 200, it is 1 ms off.
      const double at = static_cast<double>(firstBytes[i] - firstBytes[0]) / kCyclesPerMs;
      worst = std::max(worst, std::abs(at - static_cast<double>(due[i].due)));
    }
  }

  const double playerFlash = play.flash - bare.flash;
  // The limit is 8064 B, a quarter of 32256.
  PrintRow("flash of a board program playing the example walk (ATmega328P, avr-size)",
           Format("%.0f B", play.flash), Format("%.0f B an Uno's flash for sketches", kUnoFlash),
           Ratio(play.flash, kUnoFlash), "≤ 0.25×", play.flash <= 0.25 * kUnoFlash);
  // Without a target there is nothing to pass or fail, hence the nullopt.
  PrintRow("of which the player and the walk's tables", Format("%.0f B", playerFlash),
           Format("%.0f B the program without the player", bare.flash),
           Ratio(playerFlash, bare.flash), "", std::nullopt);
  // The limit is 102.4 B, so 102 passes and 103 does not.
  PrintRow("RAM of that program, data + bss: the tables stay in flash, the player is on the stack",
           Format("%.0f B", play.ram), Format("%.0f B an Uno's RAM", kUnoRam),
           Ratio(play.ram, kUnoRam), "≤ 0.05×", play.ram <= 0.05 * kUnoRam);
  PrintRow("the player's state, sizeof on the board", Format("%.0f B", stateBytes), "32 B",
           Ratio(stateBytes, 32), "< 1×", stateBytes >= 0 && stateBytes < 32);
  PrintRow(Format("due-time error of the walk's %.0f frames on the simulated UART at 9600 baud, "
                  "worst",
                  static_cast<double>(due.size())),
           worst < 0 ? "failed" : Format("%.3f ms", worst), "2 ms", Ratio(worst, 2), "≤ 1×",
           worst >= 0 && worst <= 2);
  // A missed target shows in its row only; the exit code stays 0.
  return 0;
}
