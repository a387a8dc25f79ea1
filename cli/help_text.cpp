/*
 * Holds the program's help texts as constants and hands out the one asked for. A request picks a
 * text by command name, falls back to the overview when the name matches nothing, gets the exit
 * status section appended, and then has its system-dependent tokens replaced by the words
 * SystemHelpWords() supplies. The same table that maps names to texts also answers whether a name
 * is a command, so a caller can tell an unknown command from a wish for the overview. The texts
 * are plain literals: no option, range or default quoted in them is tied to the code that applies
 * it, so a change there has to be made here by hand.
 */
#include "cli/help_text.h"

#include <array>

#include "cli/help_words.h"

namespace tarvik::cli {
namespace {

// HelpText puts this after whichever text it chose, so the statuses are written only once. The
// literal opens with a line break on purpose: each text before it ends with one too, and the two
// together leave a blank line ahead of "Exit status:". The {stopped} token is why the section has
// to be joined on before the tokens are replaced.
constexpr std::string_view kExitCodes = R"(
Exit status:
  0    done
  1    check: some line would be refused by a replay, or, with --strict, warned of
  2    bad command line or bad input (a file or line that cannot be read, a malformed frame)
  3    the port could not be opened, or its device went away during play
  130  {stopped}
)";

// Shown for an empty name and for any name that matches no command. The command list is typed out
// here, again in kHelp and once more in kCommands, so a new command needs an entry in all three.
// {user folder} is filled in per system.
constexpr std::string_view kOverview = R"(Usage: tarvik-cli COMMAND [ARGS]

Works on Tarvik Controller's model files, frames and serial port without the window.

Commands:
  play FILE --port NAME   send a model file's poses to the robot, each over its own time
  check FILE              report what a replay would make of each line of a model file
  frame P1 P2 P3 P4 P5 P6 print the frame of six positions
  decode FRAME            print the six positions of a frame
  export FILE --format F  write a model file's poses as a C header, a board's player, CSV or JSON
  plot FILE [-o OUT.svg]  draw a model file's motion, each joint's position over time, as SVG
  robot FILE [--line N]   draw the robot in a line's pose, from the front and the side, as SVG
  help [COMMAND]          this text, or a command's own
  --version               the version

A FILE of "-" is standard input, and "-o -" standard output.

The frame base is the LowerLimit of config.dt in the program folder, or 400 when there is no such
file; --base overrides it. Play's defaults (the default time of a line without its own, in-between
frames, easing, loop) come from config.txt beside it, as the window's Play Settings write them.
The program folder is tarvik's: the folder of tarvik-cli when that can be written or holds
config.dt, else {user folder}; --folder names another.
)";

// Returned by a branch of its own in TextOf, as "help" has no entry in kCommands. Like all these
// raw literals it ends at the first closing parenthesis directly followed by a double quote; the
// text may hold each of the two, or the quote before the parenthesis as here, but not that pair.
constexpr std::string_view kHelp = R"(Usage: tarvik-cli help [COMMAND]

Prints the overview of the commands, or with COMMAND the usage and options of that one (the same
as "tarvik-cli COMMAND --help"). The commands: play, check, frame, decode, export, plot, robot,
help.
)";

// The frame spacing is 13 bytes of 10 bits, 130 bits: 13.54 ms at 9600 baud, so 14 ms, while at
// 115200 baud it would be 1.13 ms and the floor of 10 ms holds instead. ExportSource carries the
// same 9600 and 14 as its defaults. For ease-in-out, a quarter of the time gives 3/16 - 2/64 =
// 0.15625 of the way, and --fps 30 gives 33 ms. Tokens such as {stop} and {gone} stand in the
// middle of sentences, so their replacements must read on from the words around them.
constexpr std::string_view kPlay =
    R"(Usage: tarvik-cli play FILE|- --port NAME [--folder DIR] [--speed BAUD]
                      [--interval MS | --fps N] [--in-between on|off | --steps N]
                      [--easing linear|ease-in-out] [--loop N|forever] [--base N]
                      [--soft-start]

Sends each line of the model file FILE as a frame, each pose moved into from the one before over
its line's time: the seventh number of the line, in ms. A line without one (or with one that
cannot be read; see "tarvik-cli check") takes the default time. The first pose goes at once, as
where the robot stands is not known, and is held for its own time, so the play lasts what check
says; in a loop, the first pose is reached again from the last over its own time. Each joint is
sent within its slider's range as calibrated in config.dt (400..2800 without one): a number
beyond it plays as the range's end. As in the window, a frame equal to the last one written is
not written again.

The defaults are the play settings of config.txt in the program folder, as the window's Play
Settings write them: the default time (play.interval), in-between frames (play.steps, 0 off,
more on), the easing (play.easing) and the loop (play.loop); without them, 500 ms, on, linear,
once. The options below override them.

Every line is read before anything is sent; if any line cannot be read (not a number, two
separators in a row, fewer than six positions) each such line is reported as FILE:LINE: reason
and nothing at all is sent, so that the robot never stops halfway through a motion.

  --port NAME       {port}
  --folder DIR      {play folder}
  --speed BAUD      line speed, default 9600; 8 data bits, no parity, one stop bit.
  --interval MS     the default time, 0..600000 ms.
  --fps N           a default time of 1000/N ms, rounded to the ms.
  --in-between on|off
                    frames on the way to each pose: as many as fit evenly into the pose's time
                    at the speed the line carries them (13 bytes of 10 bits each: 13.5 ms at
                    9600 baud, rounded up to 14 ms, never less than 10 ms), the last being the
                    pose itself.
  --steps N         instead, exactly N in-between frames on the way to each pose, dividing its
                    time evenly (still never closer than the line carries them).
  --easing linear|ease-in-out
                    how the in-between frames move: at one speed, or starting and ending at rest
                    (3x^2 - 2x^3 of the way at share x of the time, in steps of 1/65536, as the
                    board's player of export --format c-player works it out). Each joint is
                    rounded to the nearest integer, halves away from zero.
  --loop N|forever  play the file N times, or until stopped. Default: once, or forever when
                    config.txt says loop.
  --base N          frame base, 0..65535. Default: LowerLimit of config.dt, or 400.
  --soft-start      no jump to the first pose: it is reached from the pose last sent to the
                    robot (robot.last_sent in config.txt, which the window and every play
                    leave there; the default pose of config.dt when none is kept) through
                    in-between frames at an even pace, no joint faster than its top speed
                    (robot.jointK.speed; 1000 positions a second for a joint without one): 1000
                    positions at 500 a second take 2 s. Then the first pose is held for its own
                    time as usual.

Every play that sends a frame keeps the pose it left the robot in as robot.last_sent. A frame waits until the port has taken the frames before it, so a line slower than the pace
delays the poses rather than losing any. At the end the program waits until the last frame has
left. {stop} stops at once and reports "stopped at line L of N, loop K": L is the last
line whose pose went out. While standard error is a terminal, a progress line shows the line and
pass. When the port cannot be opened the reason is given (no such device, busy, permission
denied, not a terminal) and the exit status is 3. A device that goes away during play (an adapter
{gone}) ends it, --loop forever too, with "went away after line L of N,
loop K: it took T of S frames sent" and exit status 3: T frames reached the device.
)";

// The default limits 400..2800 lie inside what a frame carries from base 400, 400..3103, so with
// them only a position already warned of can be clamped. In the speed warning, 1000 ms is the
// distance divided by the top speed, for example 1000 positions at 1000 a second, set against the
// 200 ms the line allows. The line formats quoted here are what scripts may read, so they need to
// stay word for word what the command prints.
constexpr std::string_view kCheck = R"(Usage: tarvik-cli check FILE|- [--config PATH | --folder DIR]

Reads the model file FILE as the window's replay does and reports, on standard output, one line
per line of the file:
  FILE:LINE: ok: the six positions, and "in T ms" for a line with a time of its own
  FILE:LINE: warning: the positions, and each one outside the limits with how it would be sent:
             the frame carries positions base..base+2703 (base = the lower limit) and clamps
             anything beyond into that range
  FILE:LINE: error: why a replay would refuse the line (not a number, two separators in a row,
             fewer than six positions), with any positions found; or why the line's time, the
             seventh number (0..600000 ms, followed by ","), cannot be read: such a line is
             still sent, in the default time
then a summary line and the motion's length, "length: N poses, T s": each pose counts its own
time, and a line without one the default time of play (play.interval in config.txt beside
config.dt, as the window's Play Settings write it; 500 ms without one). A pose whose weight
falls outside the soles it stands on is a warning too, "tips over: the weight is N mm outside
the left sole" (the right sole, both soles), as the robot's body in config.txt is built (see
"tarvik-cli robot"); this is static balance only: the pose held still, not the move into it.
A move that asks a joint to go faster than its top speed (robot.jointK.speed in config.txt,
positions a second; 0 sets none) is a warning too, "joint 2 (R knee) needs 1000 ms at its top
speed, has 200 ms": the positions as sent, at an even pace, in the line's time. The move into
the first line starts wherever the robot stands, which the file does not say, so it is not
judged. Warnings do not change the exit status unless --strict is given; an error line makes
it 1.

  --config PATH  the config.dt whose LowerLimit and UpperLimit are the limits; the config.txt
                 beside it gives the default time.
  --folder DIR   use DIR/config.dt and DIR/config.txt. Default: the program folder.
  --strict       a warning makes the exit status 1 too.
Without a config.dt the limits are 400..2800, those of a new one. The files are only read.
)";

// The range follows from two letters per joint with 52 values each: 52 * 51 + 51 = 2703 is the
// largest offset from the base, so base 400 reaches 3103. Six joints make twelve letters, and the
// terminator is the thirteenth character. The joint order given here is the order of the positions
// in every other text too.
constexpr std::string_view kFrame =
    R"(Usage: tarvik-cli frame P1 P2 P3 P4 P5 P6 [--base N] [--folder DIR]

Prints the 13-character frame for six positions, joints in order right thigh, right knee,
right shin, left shin, left knee, left thigh. A position outside base..base+2703 is clamped into
that range, as the window does, with a warning on standard error.

  --base N      frame base, 0..65535. Default: LowerLimit of DIR/config.dt, or 400.
  --folder DIR  where config.dt is looked for. Default: the program folder.
)";

// A joint is base + 52 * high + low, so the result depends on the base: letters worth 2 and 10
// give 514 with base 400 but 114 with base 0. A frame therefore gives back the positions it was
// built from only when the same base is used for both commands.
constexpr std::string_view kDecode = R"(Usage: tarvik-cli decode FRAME [--base N] [--folder DIR]

Prints the six positions a frame carries, separated by spaces, so that they can be given to
"frame" again. A frame must be twelve letters A..Z a..z followed by "@"; anything else is refused
with exit status 2.

  --base N      frame base, 0..65535. Default: LowerLimit of DIR/config.dt, or 400.
  --folder DIR  where config.dt is looked for. Default: the program folder.
)";

// The braces around NAME_count and in the JSON sample are literal text. They survive because
// ForThisSystem searches for known tokens and does not parse braces, so no token may be spelled
// like them. NAME is likewise left as it is, a placeholder for the reader. The four format names
// have to match those ParseExportFormat accepts, and the rules for --name those of IsCIdentifier.
// An empty time_ms in CSV and null in JSON both stand for a pose whose timeMs holds nothing.
constexpr std::string_view kExport =
    R"(Usage: tarvik-cli export FILE|- --format c-header|c-player|csv|json [--name NAME]
                        [--base N] [--folder DIR] [-o OUT]
                        [--interval MS | --fps N] [--in-between on|off]
                        [--easing linear|ease-in-out] [--speed BAUD]

Writes the poses of the model file FILE with their frames. Every line must be a pose: any line
that cannot be read is reported as FILE:LINE: reason and nothing is written.

  --format c-header  for a microcontroller sketch, in C or C++: includes <stdint.h> and declares
                     enum { NAME_count }, static const uint16_t NAME_frame_base (the base),
                     static const uint16_t NAME[][6] (the positions),
                     static const char* const NAME_frames[] (each pose's 13-character frame),
                     static const uint32_t NAME_times_ms[] (each pose's time; a line without
                     one takes the default time of play, as check says), and
                     NAME_build_frame(positions, frame), which writes the frame of six
                     positions as this program builds it. Positions must fit uint16_t.
  --format c-player  the same, with every table in flash on AVR (PROGMEM; TARVIK_READ8/16/32
                     read them anywhere), the positions within the sliders' ranges, and a
                     player in integers only, no malloc, no stdio: NAME_player (11 bytes on
                     an ATmega328P), NAME_player_start(&p) or NAME_player_start_loop(&p), and
                     long NAME_player_next(&p, frame), which writes the next frame (13
                     characters) and returns when it is due in ms from the play's start, or -1
                     at the end. Its frames are those play sends, at the same times: the play
                     settings of config.txt and the flags --interval, --fps, --in-between,
                     --easing and --speed (the line the frames are spaced for, default 9600)
                     are taken as play takes them. The header says what a position is and how
                     times and loops work; examples/arduino/play_motion is a sketch that plays
                     one. C99 or C++11, for the host or avr-gcc.
  --format csv       a header row line,p1,p2,p3,p4,p5,p6,frame,time_ms and one row per pose;
                     time_ms is empty for a line without a time of its own.
  --format json      an array of {"line": N, "positions": [six numbers], "frame": "...",
                     "time_ms": N or null}.
  --name NAME        the C identifier for c-header and c-player, not a keyword of C or C++,
                     nor a name <stdint.h> or the compiler keeps (UINT16_MAX, __FILE__, linux),
                     nor one ending in "_". Default: the file name without its extension, each
                     run of other characters made one "_".
  --base N           frame base, 0..65535. Default: LowerLimit of DIR/config.dt, or 400.
  --folder DIR       where config.dt and config.txt are looked for. Default: the program
                     folder.
  -o OUT             write to OUT (replaced whole, or not at all) instead of standard output;
                     "-o -" is standard output. OUT is a regular file or a new name, never FILE
                     itself; a link is followed and stays a link.
)";

// Two points per pixel column bound the size of the picture: at the default width of 800 a curve
// holds no more than 1600 points, however many lines the model has. The -o paragraph is repeated
// in the texts of export and robot, so a change to how OUT is handled belongs in all three.
constexpr std::string_view kPlot =
    R"(Usage: tarvik-cli plot FILE|- [-o OUT] [--width W] [--height H] [--full-range]
                      [--folder DIR]

Draws the motion of the model file FILE as an SVG picture: one curve per joint of its position
over time, named in the legend by the joints' names of config.dt, with a dot at every pose while
they lie far enough apart. Each pose stands where a play reaches it: after its own time (the
seventh number of its line, in milliseconds) or, when it has none, the default time of the
program folder's config.txt (500 ms without one), as a play takes it, so the time axis, in
seconds, ends at the motion's length. The position axis runs over the model's positions, a
little beyond its lowest and highest, within the limits of config.dt (400..2800 without one), as
the Motion window draws it; with --full-range from one limit to the other. A position beyond the
limits is drawn at the edge. Each pose's dot is a circle whose data-line (from 1) and data-joint
(1..6) name it. The picture is UTF-8. A line that cannot be read
breaks the curves and is marked by a dashed red line; it is not an error. A curve holds at most
two points per pixel column, the lowest and the highest position of the poses in it, so a large
model draws a small picture and a single stray position still shows.

  --width W     the picture's width in pixels, 200..20000, default 800.
  --height H    its height, 160..20000, default 400.
  --full-range  the position axis from the lower limit to the upper one.
  --folder DIR  where config.dt and config.txt are looked for. Default: the program
                folder.
  -o OUT        write to OUT (replaced whole, or not at all) instead of standard output;
                "-o -" is standard output. OUT is a regular file or a new name, never FILE
                itself; a link is followed and stays a link.
)";

// An angle is counted from the default pose, not from the frame base: with 1200 positions a
// quarter turn, a joint 600 positions away from its default is bent by 45 degrees, and
// robot.jointK.sign decides which way. The default size here is 400 by 300, unlike plot's 800 by
// 400.
constexpr std::string_view kRobot =
    R"(Usage: tarvik-cli robot FILE|- [--line N] [-o OUT] [--width W] [--height H] [--folder DIR]

Draws the robot in the pose of line N of the model file FILE (default: line 1) as an SVG picture
in UTF-8: the front view on the left, the side view on the right (the robot's front to the
right), standing on its lowest sole with the body hanging from it. Each joint is a numbered
circle carrying data-view="front" or "side" and data-joint="1".."6"; the centre of mass is a dot
with its projection on the ground. A pose whose centre of mass falls outside the sole it stands
on (or both soles, when both stand) is drawn in red with "Tips over", and the picture's <desc>
says by how much. This is static balance only.

The robot's body is the program folder's: each joint straight at the default pose of config.dt,
and the robot.* keys of config.txt, as the window's Robot Setup writes them: per joint K (1..6)
robot.jointK.axis (pitch or roll), robot.jointK.sign (1 or -1), robot.jointK.per90 (positions a
quarter turn, 1200) and robot.jointK.speed (top speed in positions a second, 0 none); the sizes
in mm robot.hip_width, robot.thigh, robot.shin, robot.ankle_to_sole, robot.sole_length,
robot.sole_width, robot.body_height; the masses in per cent robot.mass.body, robot.mass.thigh,
robot.mass.shin, robot.mass.foot; and mirror.opposite.

  --line N      the line to draw, counted from 1; a line that is no pose is an error.
  --width W     the picture's width in pixels, 200..20000, default 400.
  --height H    its height, 150..20000, default 300.
  --folder DIR  where config.dt and config.txt are looked for. Default: the program folder.
  -o OUT        write to OUT (replaced whole, or not at all) instead of standard output;
                "-o -" is standard output. OUT is a regular file or a new name, never FILE
                itself; a link is followed and stays a link.
)";

// Both views point into string literals, which live as long as the program, so entries can be
// copied and returned from freely.
struct Entry {
  // Compared exactly, case included: "Play" is not a command.
  std::string_view name;
  // Without the exit status section, which HelpText adds to every text alike.
  std::string_view text;
};

// The size must be raised along with the list. Too small a number does not compile, but too large
// a one leaves entries with an empty name, and then IsCommand("") would be true and TextOf("")
// would return an empty text in place of the overview.
constexpr std::array<Entry, 7> kCommands = {Entry{"play", kPlay},     Entry{"check", kCheck},
                                            Entry{"frame", kFrame},   Entry{"decode", kDecode},
                                            Entry{"export", kExport}, Entry{"plot", kPlot},
                                            Entry{"robot", kRobot}};

}  // namespace

namespace {

// The text with each {word} of this system's in its place.
std::string ForThisSystem(std::string_view text) {
  // A copy, since the literals cannot be changed and replacements may differ in length from their
  // tokens. Lines are not wrapped again, so a long replacement makes its line longer.
  std::string shown(text);
  // Words are applied one after another over the whole text, so a replacement that contained a
  // later word's token would itself be replaced. A token in the text that the table lacks stays
  // visible as written.
  for (const HelpWord& word : SystemHelpWords()) {
    // Each search starts where the last replacement ended and the loop stops once nothing more is
    // found, which covers a token that occurs several times. A token must not be empty, as find
    // would match it at every position and the loop would not end. The closing brace is what keeps
    // {stop} from matching inside {stopped}.
    for (std::size_t at = 0; (at = shown.find(word.token, at)) != std::string::npos;) {
      shown.replace(at, word.token.size(), word.text);
      // Steps over the inserted words, so that a replacement containing its own token is not
      // expanded again without end. A token found at 40 and replaced by 10 characters continues
      // the search at 50.
      at += word.text.size();
    }
  }
  return shown;
}

// The returned view refers to one of the constants above and stays valid, whatever becomes of
// `command`.
std::string_view TextOf(std::string_view command) {
  if (command == "help") {
    return kHelp;
  }
  for (const Entry& entry : kCommands) {
    if (entry.name == command) {
      return entry.text;
    }
  }
  // Reached by an empty name and by an unknown one alike; nothing in the result tells them apart,
  // which is what IsCommand is for.
  return kOverview;
}

}  // namespace

// The two parts are joined first and the tokens replaced afterwards, so that those in the exit
// status section are covered as well. Both are made strings because string views cannot be added
// with +. The result ends with a line break, so printing it needs no further one.
std::string HelpText(std::string_view command) {
  return ForThisSystem(std::string(TextOf(command)) + std::string(kExitCodes));
}

// True just for the names in kCommands. "help" is not among them, although HelpText has a text for
// it, so a caller has to treat that name separately.
bool IsCommand(std::string_view name) {
  for (const Entry& entry : kCommands) {
    if (entry.name == name) {
      return true;
    }
  }
  return false;
}

}  // namespace tarvik::cli
