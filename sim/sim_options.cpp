/*
 * Turns the command line into options and decides what the simulator takes from the settings file
 * in its folder. The base comes from the option, the file or the default, in that order, while the
 * joint names and the robot's body draw on the same file. The two uses treat damage differently:
 * the base accepts a short or unreadable record, with zeros filled in and a warning, whereas names
 * and body need a whole record and otherwise fall back silently.
 */
#include "sim/sim_options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/decimal.h"
#include "base/error.h"
#include "motion/robot_body_settings.h"
#include "sim/frame_decoder.h"
#include "store/file_system.h"
#include "store/joint_names.h"
#include "store/settings_file.h"
#include "store/settings_record.h"

namespace tarvik::sim {
namespace {

constexpr int kMaxBase = 65535;  // the record keeps the limit in 16 bits

// "--name value" or "--name=value"; advances `i` past a separate value.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      throw Error(std::string(name) + " needs a value");
    }
    // The next argument is taken whatever it looks like, so "--port --headless" makes "--headless"
    // the port name.
    return args[++i];
  }
  // The character after the name must be "=", so "--portable" is not taken for "--port". "--port="
  // still matches and gives an empty string, which the caller has to judge.
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

// Arguments are handled left to right, and a repeated option keeps its last value. --help does not
// end the parse, so a bad argument after it still throws.
SimOptions ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Stays on the option itself even when OptionValue moves `i` on to a separate value.
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (auto port = OptionValue(args, i, "--port")) {
      // The name is joined to the folder to form the link's path, so it must be a single entry
      // there: a "/" could lead out of the folder, and "." or ".." would name a directory.
      if (port->empty() || *port == "." || *port == ".." || port->find('/') != std::string::npos) {
        throw Error("--port takes a plain name such as COM3, not '" + *port + "'");
      }
      options.port = *port;
    } else if (auto folder = OptionValue(args, i, "--folder")) {
      if (folder->empty()) {
        throw Error("--folder needs a folder");
      }
      options.folder = *folder;
    } else if (auto base = OptionValue(args, i, "--base")) {
      const int value = StrToInt(*base);
      if (value < 0 || value > kMaxBase) {
        throw Error("--base must lie in 0..65535, not " + *base);
      }
      options.base = value;
    } else {
      throw Error("unknown argument '" + arg + "'");
    }
  }
  return options;
}

// The numbers in the text are typed in, so a change to kDefaultBase, kMaxBase or the exit codes
// has to be repeated here. The sample frame assumes base 400: X is 23 and E is 4, so each joint is
// 400 + 52 * 23 + 4 = 1600.
std::string SimHelpText() {
  return R"(Usage: tarvik-sim [--port NAME] [--folder DIR] [--base N] [--headless]

A virtual robot for Tarvik Controller. It opens a pseudo-terminal, publishes it as the symlink
DIR/NAME and decodes the position frames the controller writes to it. Point the controller's port
field at NAME and connect.

  --port NAME   name of the link, default COM3. Nothing of that name may exist in DIR yet: the
                simulator never replaces a file or link it did not make. The link is removed at
                exit (window closed, SIGINT, SIGTERM, SIGHUP).
  --folder DIR  where to publish the link and look for config.dt. Default: the controller's
                program folder, found as tarvik finds it: the folder of this executable (in a
                build, that of tarvik itself) when it can be written or holds config.dt, else
                $XDG_DATA_HOME/tarvik (default ~/.local/share/tarvik).
  --base N      the frame base (the controller's lower limit). Default: the LowerLimit of
                DIR/config.dt when that file exists, otherwise 400.
  --headless    no window; print to standard output instead.
  --help        this text.
  --version     the version.

A frame is twelve letters of A..Z a..z (digit values 0..51) and "@"; each joint's position is
base + 52 * high + low. Joints, in order: right thigh, right knee, right shin, left shin, left
knee, left thigh. The window draws each joint turned by (position - 1600) * 90 / 1200 degrees:
1600 is straight, 400 and 2800 are a quarter turn either way.

Headless output, one line each, flushed at once:
  base N (from SOURCE)
  listening on DIR/NAME -> /dev/pts/M
  frame XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600
  reading paused | reading resumed
  summary: frames F, bad bytes B
Bytes that do not form a frame are bad: each "@" completes a frame from exactly the twelve
letters before it, and anything else is skipped until the next one. Letters of an unfinished frame
count as bad at exit.

SIGUSR1 stops reading the line, and the next SIGUSR1 resumes it, so that what the controller
writes meanwhile waits on its side.

Exit status: 0 after a normal end or one of the signals above, 1 when the link cannot be
published or there is no display for the window, 2 for a bad command line.
)";
}

// A base given as an option wins before the file is looked at, so a damaged file then brings no
// warning from here.
BaseChoice ChooseBase(const std::optional<int>& optionBase, const std::filesystem::path& folder) {
  if (optionBase) {
    return {.base = *optionBase, .source = "--base", .warning = {}};
  }
  const std::filesystem::path file = folder / kSettingsFileName;
  std::error_code error;
  // exists() also gives false when the check itself fails, so a file that cannot be looked up
  // counts as missing and the default is used.
  if (!std::filesystem::exists(file, error)) {
    return {.base = kDefaultBase, .source = "default", .warning = {}};
  }
  // Read without waiting: a pipe in the file's place must not hold up the start.
  std::string read;
  std::string problem;
  try {
    read = ReadFile(file, OpenFor::kReading, kSettingsRecordSize);
  } catch (const FileFailure& failure) {
    // The failure is kept for the warning and the start goes on with `read` still empty.
    problem = failure.what();
  }
  // Zeroed first, so whatever the file did not supply reads as zero. The copy has no bound of its
  // own: `read` must not be longer than `bytes`.
  SettingsBytes bytes{};
  std::copy(read.begin(), read.end(), bytes.begin());
  BaseChoice choice{
      .base = DecodeSettings(bytes).LowerLimit, .source = file.string(), .warning = {}};
  // Tested before the length, because a failed read also leaves `read` short and would otherwise
  // be reported as a file holding 0 bytes.
  if (!problem.empty()) {
    choice.warning = file.string() + " cannot be read (" + problem +
                     "); its settings read as zero, as the controller reads them";
  } else if (read.size() < bytes.size()) {
    choice.warning = file.string() + " holds " + std::to_string(read.size()) + " of the " +
                     std::to_string(bytes.size()) +
                     " bytes of a settings record; the missing ones read as zero";
  }
  return choice;
}

namespace {

// The record of `folder`/config.dt when it is whole; nothing when it is missing, unreadable or
// short (ChooseBase has said what is wrong with it).
std::optional<TSettingsRecord> WholeRecordIn(const std::filesystem::path& folder) {
  std::string read;
  try {
    read = ReadFile(folder / kSettingsFileName, OpenFor::kReading, kSettingsRecordSize);
  } catch (const FileFailure&) {
    return std::nullopt;
  }
  if (read.size() < kSettingsRecordSize) {
    return std::nullopt;
  }
  SettingsBytes bytes{};
  std::copy(read.begin(), read.end(), bytes.begin());
  return DecodeSettings(bytes);
}

}  // namespace

// Without a whole record every entry stays empty. Otherwise all the texts are gathered first,
// since SetJointNames takes the complete set at once.
std::array<std::optional<std::string>, kJointCount> JointNamesIn(
    const std::filesystem::path& folder) {
  const std::optional<TSettingsRecord> settings = WholeRecordIn(folder);
  if (!settings) {
    return {};
  }
  std::array<std::string, kJointCount> stored;
  for (std::size_t k = 0; k < stored.size(); ++k) {
    stored[k] = JointNameText(settings->JointName[k]);
  }
  return SetJointNames(stored);
}

// The default settings stand in only for the record; the side settings are loaded from the folder
// either way.
RobotBody RobotBodyIn(const std::filesystem::path& folder) {
  const TSettingsRecord settings = WholeRecordIn(folder).value_or(DefaultSettings());
  return ReadRobotBody(LoadSideSettings(folder), StraightPose(settings));
}

}  // namespace tarvik::sim
