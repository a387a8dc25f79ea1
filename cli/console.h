#pragma once
// What tarvik-cli needs of the system it runs on, one file per platform: its words and its text
// in UTF-8, whether its error output is a terminal, and the waits of `play`, which end for the next
// frame's moment, for the port taking more, or at once for a stop from the user (Ctrl+C).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_unit.h"

namespace tarvik::cli {

using PlayClock = std::chrono::steady_clock;

// The words after the program's name, in UTF-8. On Windows they are read again from the wide
// command line: `argv` holds them in the ANSI code page, where a letter it lacks becomes "?".
std::vector<std::string> ProgramArguments(int argc, char** argv);

// While one lives, a console shows the program's output as the UTF-8 it is written in. On
// Windows, standard output and error that are a console are written with the console's wide
// calls, since the C runtime would pass the bytes through the console's ANSI code page; a pipe
// or a file still gets the UTF-8 bytes.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;
  Utf8Console(Utf8Console&&) = delete;
  Utf8Console& operator=(Utf8Console&&) = delete;

 private:
  struct System;
  std::unique_ptr<System> system_;
};

// How much of `bytes` is whole UTF-8 characters: the rest, at most three bytes, is the start of
// a character whose other bytes are still to come. Bytes that are no UTF-8 count as whole.
std::size_t WholeUtf8Length(std::string_view bytes);

// Only a terminal can overwrite a progress line.
bool ErrorIsTerminal();

enum class StandardStream { kInput, kOutput };

// Whether `path` leads to the very file (or pipe, or terminal) that this process's standard
// input or output is: the same file by device and inode, on Windows by volume and file index.
bool IsStandardStreamFile(const std::filesystem::path& path, StandardStream stream);

class PlayWait {
 public:
  // With `catchStops`, a stop (Ctrl+C; on POSIX SIGINT and SIGTERM) ends the current or the next
  // wait instead of the process, from now until this goes; at most one instance does so at a
  // time. Without, a test process keeps its own handling. `lineSpeed` is the line's speed in
  // bits per second.
  PlayWait(bool catchStops, int lineSpeed);
  ~PlayWait();
  PlayWait(const PlayWait&) = delete;
  PlayWait& operator=(const PlayWait&) = delete;
  PlayWait(PlayWait&&) = delete;
  PlayWait& operator=(PlayWait&&) = delete;

  // One wait: until `due` (without one, for as long as it takes) or, while the port has frames
  // waiting, until it may take more. The signal number of a stop that came, 0 when none did.
  [[nodiscard]] int Wait(PortUnit& port, std::optional<PlayClock::time_point> due);

  // After the last frame has left the port: until the device's own queue, which closing the port
  // gives up, has gone out on the line, as long as it keeps shrinking (a line held by flow control
  // would never empty it). The signal number of a stop, 0 when none came.
  [[nodiscard]] int WaitForLine(PortUnit& port);

 private:
  struct System;
  std::unique_ptr<System> system_;
  int lineSpeed_;
};

}  // namespace tarvik::cli
