/*
 * Carries out the command line: it plays a model file's poses through a port, checks them, exports
 * them, draws them as a plot or as a picture of one line, and turns six positions into a frame or
 * back. RunCli answers version and help requests itself and passes the rest to RunCommand, which
 * parses the arguments against the command's option table and calls its handler. The handlers that
 * take a model file settle their options and the folder's limits and settings before they read the
 * model, so a wrong flag is reported first. They signal failure by throwing UsageError or Error,
 * which RunCli turns into a message and kExitBadInput. The one thing a play leaves behind for
 * later runs is the pose last sent, stored in the folder's settings.
 */
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "base/version.h"
#include "cli/arguments.h"
#include "cli/config_limits.h"
#include "cli/console.h"
#include "cli/export_format.h"
#include "cli/file_output.h"
#include "cli/help_text.h"
#include "cli/model_file.h"
#include "cli/player.h"
#include "cli/plot_svg.h"
#include "cli/robot_svg.h"
#include "cli/text_path.h"
#include "link/frame.h"
#include "link/port_unit.h"
#include "motion/easing.h"
#include "motion/joint_ranges.h"
#include "motion/motion_length.h"
#include "motion/motion_plot.h"
#include "motion/play_settings.h"
#include "motion/robot_body_settings.h"
#include "motion/robot_scene.h"
#include "motion/soft_start.h"
#include "motion/top_speed.h"
#include "store/file_system.h"
#include "store/joint_names.h"
#include "store/list_file.h"
#include "store/pose_time.h"
#include "store/side_settings.h"

namespace tarvik::cli {
namespace {

namespace fs = std::filesystem;

// The highest --base accepted. A base taken from the folder's lower limit does not pass through
// this bound.
constexpr int kMaxBase = 65535;
// Keeps the frame time of PlayDefaultTime at 1 ms or more: 1000 fps gives (1000 + 500) / 1000 = 1,
// while 2001 fps would give 2000 / 2001 = 0.
constexpr int kMaxFps = 1000;
constexpr int kMaxSteps = 1000;

// Indexed by the joint's place in a pose, so the order must match the order of the values on a
// model line. Messages count joints from 1: index 0 is "joint 1 (right thigh)".
constexpr std::array<const char*, 6> kJointNames = {"right thigh", "right knee", "right shin",
                                                    "left shin",   "left knee",  "left thigh"};

// The options each command accepts. A false second field marks a flag that takes no value, such as
// --soft-start, which the handlers ask for with Has rather than Value. An option read in a handler
// must be listed in that command's table too.
constexpr std::array kPlayOptions = {KnownOption{"--port"},
                                     KnownOption{"--folder"},
                                     KnownOption{"--speed"},
                                     KnownOption{"--interval"},
                                     KnownOption{"--fps"},
                                     KnownOption{"--steps"},
                                     KnownOption{"--loop"},
                                     KnownOption{"--base"},
                                     KnownOption{"--in-between"},
                                     KnownOption{"--easing"},
                                     KnownOption{"--soft-start", false}};
constexpr std::array kCheckOptions = {KnownOption{"--config"}, KnownOption{"--folder"},
                                      KnownOption{"--strict", false}};
constexpr std::array kBaseOptions = {KnownOption{"--base"}, KnownOption{"--folder"}};
constexpr std::array kPlotOptions = {KnownOption{"--width"}, KnownOption{"--height"},
                                     KnownOption{"--full-range", false}, KnownOption{"--folder"},
                                     KnownOption{"-o"}};
constexpr std::array kRobotOptions = {KnownOption{"--line"}, KnownOption{"--width"},
                                      KnownOption{"--height"}, KnownOption{"--folder"},
                                      KnownOption{"-o"}};
// The last five play options are for the c-player format. They have to be listed for all formats
// because the format is known only after parsing; Export then refuses them for the other formats.
constexpr std::array kExportOptions = {KnownOption{"--format"}, KnownOption{"--name"},
                                       KnownOption{"--base"},   KnownOption{"--folder"},
                                       KnownOption{"-o"},       KnownOption{"--interval"},
                                       KnownOption{"--fps"},    KnownOption{"--in-between"},
                                       KnownOption{"--easing"}, KnownOption{"--speed"}};

// Demands exactly `count` positional arguments. `what` completes the sentence "missing ...", and
// for too many the first one in excess is named: with a count of 1 and two given, that is
// Positionals()[1].
void ExpectPositionals(const Arguments& args, std::size_t count, const char* what) {
  const std::size_t given = args.Positionals().size();
  if (given < count) {
    throw UsageError(std::string("missing ") + what);
  }
  if (given > count) {
    throw UsageError("unexpected argument '" + args.Positionals()[count] + "'");
  }
}

fs::path ProgramFolder(const Arguments& args, const Context& context) {
  const std::optional<std::string> folder = args.Value("--folder");
  if (!folder) {
    return context.programFolder;
  }
  // With an error code is_directory returns false instead of throwing, so a path that does not
  // exist or cannot be looked at ends in the same usage error as a path to a plain file.
  std::error_code ignored;
  if (!fs::is_directory(PathOfText(*folder), ignored)) {
    throw UsageError("--folder: no folder '" + *folder + "'");
  }
  return PathOfText(*folder);
}

// The base is the position a frame's offsets are counted from. An explicit --base wins, and the
// folder is then not consulted here; otherwise the folder's lower limit is the base.
int ChooseBase(const Arguments& args, const Context& context) {
  if (args.Has("--base")) {
    return args.IntValue("--base", 0, kMaxBase, 0);
  }
  return FolderLimits(ProgramFolder(args, context)).lower;
}

// The robot's body as the window keeps it: config.txt's robot keys, standing straight at the
// default pose of config.dt.
RobotBody FolderBody(const fs::path& folder, const Limits& limits) {
  return ReadRobotBody(LoadSideSettings(folder), limits.defaults);
}

// How a model is played by default: the play settings the window keeps in `folder`/config.txt.
// A config.txt that cannot be read is named on `err`, as the window names it at start, rather
// than silently giving the defaults.
PlaySettings FolderPlaySettings(const fs::path& folder, std::ostream& err) {
  const SideSettings side = LoadSideSettings(folder);
  if (!side.Refusal().empty()) {
    err << "tarvik-cli: warning: " << side.Refusal() << "; the play settings' defaults are used\n";
  }
  return ReadPlaySettings(side);
}

// The position a frame can carry for `position`: base at the least, base + kMaxFrameOffset at the
// most. The sum is made in long long so that a large base cannot overflow. The result fits an int
// again, since it is position, base, or a sum that is smaller than position.
int ClampIntoFrame(int position, int base) {
  return static_cast<int>(
      std::clamp<long long>(position, base, static_cast<long long>(base) + kMaxFrameOffset));
}

std::string JoinedValues(const std::vector<int>& values) {
  std::string text;
  for (const int value : values) {
    if (!text.empty()) {
      text += ' ';
    }
    text += IntToStr(value);
  }
  return text;
}

// The bytes of FILE, or of standard input for "-", bounded as a model file is, so that an endless
// stream is refused rather than held.
std::string ModelBytes(const std::string& file, const Context& context) {
  // A named file is read whole by ReadListText; the loop below does the same for standard input.
  if (file != kStandardStream) {
    return ReadListText(PathOfText(file));
  }
  if (context.input == nullptr) {
    throw Error("no standard input to read");
  }
  std::string text;
  std::array<char, 65536> chunk{};
  // The last, short read sets the stream's fail state though it did deliver bytes, so gcount has
  // to be asked as well. With 70000 bytes the first read gives 65536, the second fails but gives
  // 4464, and the third gives 0 and ends the loop.
  while (context.input->read(chunk.data(), chunk.size()) || context.input->gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(context.input->gcount()));
    // Tested after each chunk, so no more than one chunk beyond the limit is ever held.
    if (text.size() > kMaxFileBytes) {
      throw Error("standard input: " + std::string(kTooLargeText));
    }
  }
  // The end of input also leaves the stream failed, so bad() is what tells a real read error from
  // a normal end.
  if (context.input->bad()) {
    throw Error("cannot read standard input");
  }
  return text;
}

// Each line of FILE, or of standard input for "-", in order.
void ForEachLineOf(const std::string& file, const Context& context,
                   const std::function<void(const ModelLine&)>& onLine) {
  ForEachModelLineIn(ModelBytes(file, context), onLine);
}

// Goes through the model's `bytes` and calls `onPose` for each pose while every line so far is
// one; throws Error after each unreadable line has been reported. A pose whose time cannot be
// read is named as a warning, with `badTime` saying what becomes of it. Returns the number of
// poses.
std::size_t CheckPoses(const std::string& file, std::string_view bytes, std::ostream& err,
                       const char* refusal, const std::string& badTime,
                       const std::function<void(const NumberedPose&)>& onPose) {
  long long lines = 0;
  long long problems = 0;
  // The walk goes on after an unreadable line so that one run reports them all.
  ForEachModelLineIn(bytes, [&](const ModelLine& line) {
    ++lines;
    if (!line.IsPose()) {
      ++problems;
      err << DescribeProblem(file, line) << "\n";
      return;
    }
    if (line.time.kind == PoseTime::Kind::kBad) {
      err << file << ":" << line.number << ": warning: " << line.time.problem << " (" << badTime
          << ")\n";
    }
    // Poses ahead of the first unreadable line have been handed over by the time it is found. A
    // caller may therefore use what it collected only once CheckPoses has returned without
    // throwing.
    if (problems == 0) {
      onPose(NumberedPose{line.number, line.ToPose(), line.time.Ms()});
    }
  });
  // An input without lines is an error too, so callers that get past this have at least one pose.
  if (lines == 0) {
    throw Error(file + ": holds no poses");
  }
  if (problems > 0) {
    throw Error(std::string(refusal) + ": " + IntToStr(problems) + " of " + IntToStr(lines) +
                (lines == 1 ? " line" : " lines") + " of " + file + " cannot be read");
  }
  // No problems are left at this point, so the number of lines is the number of poses.
  return static_cast<std::size_t>(lines);
}

// The model file's poses when every line is one, or Error after each unreadable line has been
// reported.
std::vector<NumberedPose> ReadPoses(const std::string& file, const Context& context,
                                    std::ostream& err, const char* refusal,
                                    const std::string& badTime) {
  std::vector<NumberedPose> poses;
  // When CheckPoses throws, the partly filled vector goes with it, so a caller gets all the poses
  // or none.
  CheckPoses(file, ModelBytes(file, context), err, refusal, badTime,
             [&](const NumberedPose& pose) { poses.push_back(pose); });
  return poses;
}

// The -o of a command that writes a file: none for standard output, which "-" names, and so does
// a path that is this process's own standard output (/dev/stdout, /proc/self/fd/1, or the file it
// was sent to): replacing that file would wipe what the shell put around the output, or a log it
// appends to. Refused when it is the model file itself, by the file, not its name (a link or a
// second name of it is the model too), or for "-" the file standard input reads.
std::optional<std::string> OutputOf(const Arguments& args, const std::string& file,
                                    const Context& context) {
  std::optional<std::string> output = args.Value("-o");
  // The check for standard output comes ahead of the comparisons with the model, so output sent
  // there is not refused by them.
  if (!output || output == kStandardStream ||
      (context.standardStreams &&
       IsStandardStreamFile(PathOfText(*output), StandardStream::kOutput))) {
    return std::nullopt;
  }
  // equivalent compares the files themselves, not their names. When the output does not exist yet
  // it yields false through the error code instead of throwing, and the path is accepted.
  std::error_code notTheSame;
  if (file != kStandardStream &&
      fs::equivalent(PathOfText(*output), PathOfText(file), notTheSame)) {
    throw Error("-o '" + *output + "' is the model file " + file + " itself; nothing written");
  }
  if (file == kStandardStream && context.standardStreams &&
      IsStandardStreamFile(PathOfText(*output), StandardStream::kInput)) {
    throw Error("-o '" + *output + "' is the file standard input reads; nothing written");
  }
  return output;
}

// `write` puts the text on the stream it is given: `out`, or a new file that replaces `output`
// whole once complete, or not at all.
void WriteOutput(const std::optional<std::string>& output,
                 const std::function<void(std::ostream&)>& write, std::ostream& out) {
  if (!output) {
    write(out);
    return;
  }
  const fs::path path = PathOfText(*output);
  // Kept in an optional so that making the new file and writing it can have separate handlers: the
  // first has to explain a failure in the folder, the second a failure while writing.
  std::optional<ReplacementFile> made;
  try {
    made.emplace(path);
  } catch (const FileFailure& failure) {
    // The new file is made beside the old one: where that fails for a file that is there (its
    // folder takes no new file, as /proc), the system's "No such file" would name the wrong one.
    std::error_code notThere;
    if (fs::is_regular_file(path, notThere)) {
      throw Error("cannot write '" + *output + "': no new file can be made in its folder '" +
                  TextOfPath(path.parent_path().empty() ? fs::path(".") : path.parent_path()) +
                  "' to replace it (" + failure.what() + ")");
    }
    throw Error("cannot write '" + *output + "': " + failure.what());
  }
  try {
    ReplacementFile& replacement = *made;
    FileOutput stream(replacement);
    write(stream);
    // Finish must come before Commit, so that what the stream still holds, or a failure to write
    // it, is dealt with before the old file is replaced. If `write` throws, neither is reached and
    // Commit does not happen.
    stream.Finish();
    replacement.Commit();
  } catch (const FileFailure& failure) {
    throw Error("cannot write '" + *output + "': " + failure.what());
  }
}

// The time of a line without its own: --interval, --fps or the folder's default.
int PlayDefaultTime(const Arguments& args, const PlaySettings& folder) {
  // Both flags set the same time, so giving both is refused instead of letting one win silently.
  // Play and the c-player export share this function and so agree on the default time.
  if (args.Has("--interval") && args.Has("--fps")) {
    throw UsageError("give --interval or --fps, not both");
  }
  if (args.Has("--fps")) {
    const int fps = args.IntValue("--fps", 1, kMaxFps, 1);
    // Whole milliseconds per frame, rounded to the nearest: 60 fps gives (1000 + 30) / 60 = 17,
    // and 30 fps gives (1000 + 15) / 30 = 33.
    return (1000 + fps / 2) / fps;
  }
  return args.IntValue("--interval", PlaySettings::kMinDefaultTimeMs,
                       PlaySettings::kMaxDefaultTimeMs, folder.defaultTimeMs);
}

// The folder's play settings with the flags given on top.
PlayOptions ChoosePlayOptions(const Arguments& args, const PlaySettings& folder) {
  // Export calls this as well for a c-player. Its option table has neither --steps nor --loop, so
  // there the folder's settings, --in-between and --easing decide. The caller fills in baud, base
  // and soft start.
  PlayOptions options;
  // Both say how the way between two poses is filled, so they cannot be given together.
  if (args.Has("--steps") && args.Has("--in-between")) {
    throw UsageError("give --steps or --in-between, not both");
  }
  options.inBetween = folder.inBetween;
  if (const std::optional<std::string> inBetween = args.Value("--in-between")) {
    if (*inBetween != "on" && *inBetween != "off") {
      throw UsageError("--in-between: '" + *inBetween + "' is neither on nor off");
    }
    options.inBetween = *inBetween == "on";
  }
  // Left unset without the flag, so that zero steps asked for by name can be told apart from no
  // wish at all.
  if (args.Has("--steps")) {
    options.steps = args.IntValue("--steps", 0, kMaxSteps, 0);
  }
  options.easing = folder.easing;
  if (const std::optional<std::string> easing = args.Value("--easing")) {
    const std::optional<Easing> named = EasingNamed(*easing);
    if (!named) {
      throw UsageError("--easing: '" + *easing + "' is not one of linear, ease-in-out");
    }
    options.easing = *named;
  }
  const std::optional<std::string> loop = args.Value("--loop");
  if (!loop) {
    // No value stands for playing until stopped. Without --loop the folder's loop setting chooses
    // between that and a single pass; "forever" asks for it whatever the folder says.
    options.loops = folder.loop ? std::nullopt : std::optional<long long>(1);
  } else if (*loop == "forever") {
    options.loops = std::nullopt;
  } else {
    options.loops = args.IntValue("--loop", 1, INT_MAX, 1);
  }
  return options;
}

// Where the robot was left, for the next soft start of the window or of a play. A config.txt
// that cannot be read is left as it is.
void KeepLastSent(const fs::path& folder, const PortUnit& port, int base, std::ostream& err) {
  const std::optional<Pose> sent = LastSentPose(port, base);
  // Loaded afresh after the play, so the pose is added to the settings as they stand now and not
  // as they stood when the play began.
  SideSettings side = LoadSideSettings(folder);
  if (!sent || !side.Refusal().empty()) {
    return;
  }
  WriteLastSent(*sent, side);
  // A failure to store is a warning: the play itself is over, and its exit code should still tell
  // how it went.
  try {
    StoreSideSettings(folder, side);
  } catch (const Error& error) {
    err << "tarvik-cli: warning: " << error.what() << "; the pose last sent is not kept\n";
  }
}

// Settles all options, reads and checks the whole model, and only then opens the port, so a wrong
// flag or an unreadable line stops the play before a frame is sent. Returns kExitOk for a finished
// play, kExitPortFailed when the port does not open or goes away, and 128 plus the signal number
// after a stop.
int Play(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, 1, "model FILE");
  const std::optional<std::string> portName = args.Value("--port");
  if (!portName) {
    throw UsageError("missing --port NAME");
  }
  const fs::path folder = ProgramFolder(args, context);
  const PlaySettings folderSettings = FolderPlaySettings(folder, err);
  const int defaultTimeMs = PlayDefaultTime(args, folderSettings);
  PlayOptions options = ChoosePlayOptions(args, folderSettings);
  // The speed is kept both as text, which OpenPort takes, and as a number, which the timing needs.
  // The number is parsed first, so text that is not a speed in range never gets to the port.
  const std::string speedText = args.Value("--speed").value_or("9600");
  const int speed = ParseBoundedInt("--speed", speedText, 1, INT_MAX);
  options.baud = speed;
  options.base = ChooseBase(args, context);
  const JointRanges ranges = FolderLimits(folder).ranges;

  const std::string& file = args.Positionals()[0];
  std::vector<PlayPose> poses;
  const std::string badTime = "played in the default time, " + IntToStr(defaultTimeMs) + " ms";
  for (const NumberedPose& line : ReadPoses(file, context, err, "nothing sent", badTime)) {
    // Each joint is brought into its range here, before playing and before the soft start is
    // timed, so the move planned for the start ends at the pose that is really sent.
    poses.push_back(PlayPose{WithinRanges(line.pose, ranges), line.timeMs.value_or(defaultTimeMs)});
  }

  // The check for poses guards poses[0] below.
  if (args.Has("--soft-start") && !poses.empty()) {
    // From the pose the window or a play left the robot in, else its default pose.
    const Limits limits = FolderLimits(folder);
    const SideSettings side = LoadSideSettings(folder);
    const Pose from = ReadLastSent(side).value_or(limits.defaults);
    options.softStart = PlayOptions::SoftStart{
        from, SoftStartTiming(ReadRobotBody(side, limits.defaults), from, poses[0].pose, speed)};
  }

  // From before the port is opened on, a stop at any moment closes it in order and says where.
  PlayWait wait(context.catchStopSignals, speed);
  // Declared after `wait` and so destroyed before it: on every way out the port goes first while
  // the stop signals are still being watched.
  PortUnit port(folder);
  // A port that does not open returns ahead of KeepLastSent, so the pose kept from an earlier play
  // stays as it was.
  if (!port.OpenPort(*portName, speedText)) {
    err << "tarvik-cli: " << port.OpenFailureText() << "\n";
    return kExitPortFailed;
  }
  port.PortConnected = true;

  const std::string count = IntToStr(static_cast<long long>(poses.size()));
  bool progressShown = false;
  // The state returned describes the end of the play, whether it was finished, stopped or cut off;
  // the branches below tell which. The callback gets the state along the way and does nothing but
  // show it.
  const PlayState state = PlayPoses(port, poses, options, wait, [&](const PlayState& at) {
    if (context.progress) {
      // Padded to the count's width, so that a shorter line number leaves no digit behind.
      const std::string line = IntToStr(at.line);
      err << "\rline " << std::string(count.size() - line.size(), ' ') << line << "/" << count
          << ", loop " << at.loop << std::flush;
      progressShown = true;
    }
  });
  // Ends the line that was being overwritten, so that the messages below start on one of their
  // own.
  if (progressShown) {
    err << "\n";
  }
  // Done before the outcome is looked at, so a stopped or cut-off play also records where the
  // robot was left.
  KeepLastSent(folder, port, options.base, err);
  const std::string frames = IntToStr(state.framesSent) +
                             (state.framesSent == 1 ? " frame sent" : " frames sent") + ", " +
                             IntToStr(state.framesUnchanged) + " unchanged not sent again";
  // Checked ahead of the stop signal, so when both happened the loss of the port is what gets
  // reported.
  if (state.deviceGone) {
    err << "tarvik-cli: port '" << *portName << "' went away "
        << (state.line == 0 ? "before line 1" : "after line " + IntToStr(state.line)) << " of "
        << count << ", loop " << state.loop << ": it took " << state.framesTaken << " of " << frames
        << "\n";
    return kExitPortFailed;
  }
  if (state.stopSignal != 0) {
    err << "tarvik-cli: stopped "
        << (state.line == 0 ? "before line 1" : "at line " + IntToStr(state.line)) << " of "
        << count << ", loop " << state.loop << " (" << frames << ")\n";
    // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130.
    return 128 + state.stopSignal;
  }
  out << "played " << count << (poses.size() == 1 ? " line" : " lines") << " of " << file << ", "
      << state.loop << (state.loop == 1 ? " loop" : " loops") << ": " << frames << "\n";
  return kExitOk;
}

// How a position outside the limits reaches the robot; empty when it is inside them.
std::string LimitWarning(std::size_t joint, int value, const Limits& limits) {
  std::string text;
  if (value < limits.lower) {
    text = "below the lower limit " + IntToStr(limits.lower);
  } else if (value > limits.upper) {
    text = "above the upper limit " + IntToStr(limits.upper);
  } else {
    return {};
  }
  const int sent = ClampIntoFrame(value, limits.lower);
  std::string how = "sent as " + IntToStr(sent);
  // A value above the upper limit may still fit the frame; it then goes out unchanged, and the
  // note about clamping is left out.
  if (sent != value) {
    how += ", clamped into " + IntToStr(limits.lower) + ".." +
           IntToStr(static_cast<long long>(limits.lower) + kMaxFrameOffset) + " by the frame";
  }
  return "joint " + IntToStr(static_cast<long long>(joint) + 1) + " (" + kJointNames.at(joint) +
         ") " + IntToStr(value) + " is " + text + " (" + how + ")";
}

int Check(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, 1, "model FILE");
  if (args.Has("--config") && args.Has("--folder")) {
    throw UsageError("give --config or --folder, not both");
  }
  Limits limits;
  fs::path timesFolder;
  if (const std::optional<std::string> config = args.Value("--config")) {
    // No value means that there is no such file. A file named by the user has to exist, so this is
    // an error and not a reason to use defaults.
    const std::optional<Limits> read = ReadConfigLimits(PathOfText(*config));
    if (!read) {
      throw Error("--config: no file '" + *config + "'");
    }
    limits = *read;
    // The limits come from the file named; the play settings and the robot's body are loaded from
    // the folder it lies in.
    timesFolder = fs::path(*config).parent_path();
  } else {
    timesFolder = ProgramFolder(args, context);
    limits = FolderLimits(timesFolder);
  }

  const PlaySettings playSettings = FolderPlaySettings(timesFolder, err);
  const RobotBody body = FolderBody(timesFolder, limits);
  const int defaultTimeMs = playSettings.defaultTimeMs;

  const std::string& file = args.Positionals()[0];
  long long lines = 0;
  long long warned = 0;
  long long refused = 0;
  long long badTimes = 0;
  long long tipping = 0;
  long long tooFast = 0;
  const std::array<std::optional<std::string>, kJointCount> names = SetJointNames(limits.names);
  // The move into the first pose starts wherever the robot stands, which the file does not say.
  std::optional<Pose> previous;
  MotionLength length;
  ForEachLineOf(file, context, [&](const ModelLine& line) {
    ++lines;
    out << file << ":" << line.number << ": ";
    // An unreadable line returns here, ahead of `previous` and the length: it adds no time, and
    // the next pose is compared with the last readable one.
    if (!line.IsPose()) {
      ++refused;
      out << "error: " << line.problem;
      if (!line.values.empty()) {
        out << "; found " << JoinedValues(line.values);
      }
      out << "\n";
      return;
    }
    // The time this pose takes to reach, used both for the total length and to judge how fast the
    // joints move into it.
    const int timeMs = PoseTimeMs(line.text, playSettings);
    length.Add(timeMs);
    std::string warnings;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kJointCount); ++k) {
      const std::string warning = LimitWarning(k, line.values[k], limits);
      if (!warning.empty()) {
        warnings += "; " + warning;
      }
    }
    if (!warnings.empty()) {
      ++warned;
    }
    // Static balance only: the pose held still, not the move into it.
    const Pose pose = line.ToPose();
    // Counted apart from positions outside the limits, so one line can add to several of the
    // summary's numbers.
    if (const RobotBalance balance = BalanceOf(body, pose); balance.tips) {
      ++tipping;
      warnings += "; " + TipsText(balance);
    }
    if (previous) {
      const std::vector<TooFastMove> fast =
          TooFastJoints(body, *previous, pose, timeMs, limits.lower, limits.upper);
      // Counts joints, not lines: a move in which two joints are too fast adds 2.
      tooFast += static_cast<long long>(fast.size());
      for (const TooFastMove& move : fast) {
        warnings +=
            "; " + TooFastText(move, names.at(move.joint).value_or(kJointNames.at(move.joint)));
      }
    }
    // Set before the branch for a bad time returns, since such a pose is still played and the next
    // move starts from it.
    previous = pose;
    if (line.time.kind == PoseTime::Kind::kBad) {
      // Played all the same, but in a time the file does not say: the slip is worth an error.
      ++badTimes;
      // The warnings gathered so far are put at the end of the error, so a line with a bad time
      // still shows its other faults.
      out << "error: " << line.time.problem << " (played in the default time, " << defaultTimeMs
          << " ms); found " << JoinedValues(line.values) << warnings << "\n";
      return;
    }
    out << (warnings.empty() ? "ok: " : "warning: ") << JoinedValues(line.values);
    if (line.time.kind == PoseTime::Kind::kSet) {
      out << " in " << line.time.ms << " ms";
    }
    out << warnings << "\n";
  });
  // Lines with a bad time count among those that would be sent, as play sends them in the default
  // time. Ten lines with one unreadable give "10 lines, 9 would be sent" and "1 would be refused".
  out << "summary: " << lines << (lines == 1 ? " line, " : " lines, ") << lines - refused
      << " would be sent (" << warned << " with positions outside " << limits.lower << ".."
      << limits.upper << "), " << refused << " would be refused";
  if (badTimes > 0) {
    out << ", " << badTimes << (badTimes == 1 ? " has a time" : " have a time")
        << " that cannot be read";
  }
  if (tipping > 0) {
    out << ", " << tipping << (tipping == 1 ? " pose tips over" : " poses tip over");
  }
  if (tooFast > 0) {
    out << ", " << tooFast
        << (tooFast == 1 ? " move is faster than a joint's top speed"
                         : " moves are faster than a joint's top speed");
  }
  out << "; limits from " << limits.source << "\n";
  out << "length: " << MotionLengthText(length) << " (" << defaultTimeMs
      << " ms for a line without a time of its own)\n";
  // Unreadable lines and unreadable times fail the file with or without --strict.
  if (refused + badTimes > 0) {
    return kExitLinesFail;
  }
  // Warnings are advice unless the caller wants them to fail the file, as a build step might.
  const bool strict = args.Has("--strict");
  // Reads as strict and (warned + tipping + tooFast) > 0, and then the choice: the sum and the
  // comparison bind tighter than &&, and ?: binds loosest.
  return strict && warned + tipping + tooFast > 0 ? kExitLinesFail : kExitOk;
}

// Builds one frame from six positions given as arguments and prints its text; no port or model
// file is involved. A position that the frame cannot carry is clamped with a warning, and the
// command still succeeds.
int Frame(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, static_cast<std::size_t>(kJointCount), "positions: six are needed");
  Pose pose{};
  for (std::size_t k = 0; k < pose.size(); ++k) {
    // The error is thrown again as a UsageError with the position's number, counted from 1,
    // because the parser's message alone would not say which of the six is wrong.
    try {
      pose[k] = StrToInt(args.Positionals()[k]);
    } catch (const Error& error) {
      throw UsageError("position " + IntToStr(static_cast<long long>(k) + 1) + ": " + error.what());
    }
  }
  const int base = ChooseBase(args, context);
  for (std::size_t k = 0; k < pose.size(); ++k) {
    // The same clamp LimitWarning uses, worked out here so that the warning can name the value the
    // frame carries. The frame below is built from the positions as given.
    const int sent = ClampIntoFrame(pose[k], base);
    if (sent != pose[k]) {
      err << "tarvik-cli: warning: position " << k + 1 << " (" << pose[k] << ") is outside " << base
          << ".." << static_cast<long long>(base) + kMaxFrameOffset << "; the frame carries "
          << sent << "\n";
    }
  }
  out << FrameText(BuildFrame(pose, base)) << "\n";
  return kExitOk;
}

int Decode(const Arguments& args, std::ostream& out, const Context& context) {
  ExpectPositionals(args, 1, "FRAME");
  // A frame does not say what base it was built with, so decoding gives the original positions
  // back only with the same base.
  const int base = ChooseBase(args, context);
  Pose pose{};
  try {
    pose = DecodeFrame(args.Positionals()[0], base);
  } catch (const Error& error) {
    throw Error(std::string("malformed frame: ") + error.what());
  }
  out << JoinedValues(std::vector<int>(pose.begin(), pose.end())) << "\n";
  return kExitOk;
}

// Writes the model as a C header, a C player, CSV or JSON. All poses are checked before the output
// is opened, so a file with an unreadable line leaves an existing output as it was.
int Export(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, 1, "model FILE");
  const std::optional<std::string> formatText = args.Value("--format");
  if (!formatText) {
    throw UsageError("missing --format c-header|c-player|csv|json");
  }
  const std::optional<ExportFormat> format = ParseExportFormat(*formatText);
  if (!format) {
    throw UsageError("--format: '" + *formatText + "' is not one of c-header, c-player, csv, json");
  }
  const bool player = *format == ExportFormat::kCPlayer;
  // Refused rather than ignored, so that nobody takes a flag to have had an effect on a format
  // that does not use it.
  for (const char* flag : {"--interval", "--fps", "--in-between", "--easing", "--speed"}) {
    if (!player && args.Has(flag)) {
      throw UsageError(std::string(flag) + " is for --format c-player");
    }
  }
  const std::string& file = args.Positionals()[0];
  ExportSource source;
  const bool fromInput = file == kStandardStream;
  source.fileName = fromInput ? "standard input" : TextOfPath(PathOfText(file).filename());
  source.name =
      args.Value("--name").value_or(fromInput ? "poses" : NameFromFileName(PathOfText(file)));
  // Applies to all formats and to a name made from the file name as well, so --name is also the
  // way out when the file name gives no usable one. "2steps" is refused, for instance, as it
  // starts with a digit.
  if (!IsCIdentifier(source.name)) {
    throw UsageError("--name: '" + source.name +
                     "' is not a C identifier (letters, digits and '_', not starting with a "
                     "digit, not a keyword nor a name the compiler or <stdint.h> keeps)");
  }
  source.base = ChooseBase(args, context);
  const fs::path folder = ProgramFolder(args, context);
  const PlaySettings folderSettings = FolderPlaySettings(folder, err);
  const Limits limits = FolderLimits(folder);
  source.defaultTimeMs = folderSettings.defaultTimeMs;
  source.jointNames = SetJointNames(limits.names);
  if (player) {
    // The player plays as tarvik-cli play would with the same settings and flags.
    source.defaultTimeMs = PlayDefaultTime(args, folderSettings);
    const PlayOptions options = ChoosePlayOptions(args, folderSettings);
    source.inBetween = options.inBetween;
    source.easing = options.easing;
    source.baud = ParseBoundedInt("--speed", args.Value("--speed").value_or("9600"), 1, INT_MAX);
    source.frameGapMs = static_cast<int>(FrameGap(source.baud).count());
  }
  // Settled before the model is read, so an output that is the model itself is refused at once.
  const std::optional<std::string> output = OutputOf(args, file, context);

  // The model's bytes are all that is held: the poses are read from them once to check them and
  // again for each part of the output, which goes out as it is made.
  const std::string bytes = ModelBytes(file, context);
  // The headers give such a line the default time; CSV and JSON leave its time empty.
  const std::string badTime =
      *format == ExportFormat::kCHeader || player
          ? "exported with the default time, " + IntToStr(source.defaultTimeMs) + " ms"
          : "exported without a time";
  // The first pass over the bytes. It gives the count, which WriteExport takes along with the
  // poses, and it makes sure that the later passes meet only readable lines.
  const std::size_t count =
      CheckPoses(file, bytes, err, "nothing written", badTime, [&](const NumberedPose& line) {
        const Pose& pose = line.pose;
        if (*format != ExportFormat::kCHeader) {
          return;
        }
        // The c-header's positions have to fit uint16_t. The distance from the start of the pose
        // plus 1 is the joint's number: a 70000 at index 2 is reported as joint 3.
        const auto wide = std::find_if(pose.begin(), pose.end(), [](int p) { return p > 65535; });
        if (wide != pose.end()) {
          err << file << ":" << line.number << ": position " << *wide << " of joint "
              << wide - pose.begin() + 1 << " does not fit uint16_t (0..65535)\n";
          throw Error("nothing written");
        }
      });
  // Each call goes through the bytes again from the start, so the writer can ask for the poses as
  // often as it has tables. ToPose is called without asking IsPose, which relies on the CheckPoses
  // pass above. The lambda refers to this function's locals and must not outlive it.
  const ExportPoses poses = [&](const std::function<void(const ExportPose&)>& onPose) {
    ForEachModelLineIn(bytes, [&](const ModelLine& line) {
      const Pose written = line.ToPose();
      // The player sends what play sends: each joint within its slider's range.
      const Pose pose = player ? WithinRanges(written, limits.ranges) : written;
      // The frame is built from the pose as it would be sent, while the values as the file has
      // them are passed along beside it. For formats other than c-player the two are the same.
      onPose(ExportPose{line.number, pose, written, BuildFrame(pose, source.base), line.time.Ms()});
    });
  };
  WriteOutput(
      output, [&](std::ostream& to) { WriteExport(to, *format, count, poses, source); }, out);
  return kExitOk;
}

constexpr int kMaxPlotSide = 20000;

// Draws the whole motion as an SVG. The model is read and the plot worked out before the output is
// opened, so an input that cannot be read leaves an existing file alone.
int Plot(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, 1, "model FILE");
  const std::string& file = args.Positionals()[0];
  PlotFrame frame;
  frame.width = args.IntValue("--width", kMinPlotWidth, kMaxPlotSide, 800);
  frame.height = args.IntValue("--height", kMinPlotHeight, kMaxPlotSide, 400);
  frame.fullRange = args.Has("--full-range");
  const fs::path folder = ProgramFolder(args, context);
  const Limits limits = FolderLimits(folder);
  // A line without a time takes the default a play of the same folder gives it.
  const PlaySettings play = FolderPlaySettings(folder, err);
  const int defaultTimeMs = play.defaultTimeMs;
  frame.easing = play.easing;
  frame.lower = limits.lower;
  frame.upper = limits.upper;
  frame.names = limits.names;
  const std::optional<std::string> output = OutputOf(args, file, context);

  MotionTimeline timeline;
  // The line's text is handed on as it is, without asking whether it is a pose, so unreadable
  // lines reach the timeline too.
  ForEachLineOf(file, context,
                [&](const ModelLine& line) { timeline.Add(line.text, defaultTimeMs); });
  MotionPlot plot = DescribeMotion(timeline, frame);
  // Adds its marks to a finished plot, so it has to follow DescribeMotion, and it needs the same
  // timeline that the plot was made from.
  MarkTipping(plot, timeline, FolderBody(folder, limits));
  WriteOutput(
      output, [&](std::ostream& to) { to << PlotSvg(plot); }, out);
  return kExitOk;
}

constexpr int kMaxRobotSide = 20000;

int Robot(const Arguments& args, std::ostream& out, std::ostream& err, const Context& context) {
  ExpectPositionals(args, 1, "model FILE");
  const std::string& file = args.Positionals()[0];
  const int wanted = args.IntValue("--line", 1, INT_MAX, 1);
  const int width = args.IntValue("--width", kMinSceneWidth, kMaxRobotSide, 400);
  const int height = args.IntValue("--height", kMinSceneHeight, kMaxRobotSide, 300);
  const fs::path folder = ProgramFolder(args, context);
  const SideSettings side = LoadSideSettings(folder);
  // The settings are loaded directly here rather than through FolderPlaySettings, because the
  // warning has to speak of the robot body's defaults.
  if (!side.Refusal().empty()) {
    err << "tarvik-cli: warning: " << side.Refusal() << "; the robot body's defaults are used\n";
  }
  const RobotBody body = ReadRobotBody(side, FolderLimits(folder).defaults);
  const std::optional<std::string> output = OutputOf(args, file, context);

  std::optional<Pose> pose;
  std::string problem;
  int lines = 0;
  ForEachLineOf(file, context, [&](const ModelLine& line) {
    // Set ahead of the test for the wanted line, so that after the walk it holds the last line's
    // number for the message below.
    lines = line.number;
    if (line.number != wanted) {
      return;
    }
    if (line.IsPose()) {
      pose = line.ToPose();
    } else {
      problem = DescribeProblem(file, line);
    }
  });
  if (!problem.empty()) {
    throw Error(problem + "; nothing written");
  }
  if (!pose) {
    throw Error(file + " has " + IntToStr(lines) + (lines == 1 ? " line" : " lines") +
                ", no line " + IntToStr(wanted) + "; nothing written");
  }
  const std::string title = "Robot: line " + IntToStr(wanted);
  WriteOutput(
      output,
      [&](std::ostream& to) { to << RobotSvg(DescribeRobot(body, *pose, width, height), title); },
      out);
  return kExitOk;
}

// The size is a template parameter because the option tables differ in length. The span refers to
// the table itself, which lives as long as the program, so the result may hold on to it.
template <std::size_t N>
Arguments Parse(std::span<const std::string> args, const std::array<KnownOption, N>& known) {
  return {args, std::span<const KnownOption>(known)};
}

// Expects a command that IsCommand has accepted. Each branch asks for help before running the
// handler, so --help works without the arguments the command needs; the comma expression prints
// the text and yields kExitOk.
int RunCommand(const std::string& command, std::span<const std::string> rest, std::ostream& out,
               std::ostream& err, const Context& context) {
  if (command == "play") {
    const Arguments args = Parse(rest, kPlayOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Play(args, out, err, context);
  }
  if (command == "check") {
    const Arguments args = Parse(rest, kCheckOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Check(args, out, err, context);
  }
  if (command == "frame") {
    const Arguments args = Parse(rest, kBaseOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Frame(args, out, err, context);
  }
  if (command == "decode") {
    const Arguments args = Parse(rest, kBaseOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Decode(args, out, context);
  }
  if (command == "plot") {
    const Arguments args = Parse(rest, kPlotOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Plot(args, out, err, context);
  }
  if (command == "robot") {
    const Arguments args = Parse(rest, kRobotOptions);
    return args.Help() ? (out << HelpText(command), kExitOk) : Robot(args, out, err, context);
  }
  // Whatever matched none of the names above is taken to be export, so a new command needs its own
  // branch before this line.
  const Arguments args = Parse(rest, kExportOptions);
  return args.Help() ? (out << HelpText(command), kExitOk) : Export(args, out, err, context);
}

}  // namespace

// The entry point: returns the exit code and writes to the streams given instead of the global
// ones. Help asked for goes to `out` with kExitOk, while a call without arguments gets the same
// general text on `err` as bad input.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const Context& context) {
  if (args.empty()) {
    err << HelpText("");
    return kExitBadInput;
  }
  const std::string& command = args[0];
  if (command == "--version") {
    out << "tarvik-cli " << kVersion << "\n";
    return kExitOk;
  }
  if (command == "help" || command == "--help" || command == "-h") {
    const std::string topic = args.size() > 1 ? args[1] : "";
    // "help" is let through by name, so that a request for help on help itself is not turned away
    // as an unknown command.
    if (!topic.empty() && topic != "help" && !IsCommand(topic)) {
      err << "tarvik-cli: no command '" << topic << "'\n";
      return kExitBadInput;
    }
    out << HelpText(topic);
    return kExitOk;
  }
  // Has to be settled before RunCommand, which would otherwise run an unknown name as export.
  if (!IsCommand(command)) {
    err << "tarvik-cli: no command '" << command << "'; try 'tarvik-cli help'\n";
    return kExitBadInput;
  }
  try {
    // Drops the command's own name, so the positional arguments start with the first one that
    // belongs to the command.
    return RunCommand(command, args.subspan(1), out, err, context);
  } catch (const UsageError& error) {
    // A mistake in the call names the command and points to its help; other errors, such as an
    // unreadable file, are reported without that hint. Both leave the try block for the shared
    // return below.
    err << "tarvik-cli " << command << ": " << error.what() << "\nTry 'tarvik-cli " << command
        << " --help'.\n";
  } catch (const Error& error) {
    err << "tarvik-cli: " << error.what() << "\n";
  }
  return kExitBadInput;
}

}  // namespace tarvik::cli
