/*
 * Writes a motion as one self-contained C header: an explanatory comment, three parallel tables
 * (positions, ready-made frames, times) and integer-only functions that step through them. The
 * fixed C text sits in raw-string templates where NAME stands for the motion's name. WriteCPlayer
 * streams the tables itself, passes the templates through Named, and fills in what depends on the
 * export: the easing, through ShareFunction, and whether there are in-between frames. The output
 * is in C's order of declaration, so each table, constant and function comes before the code that
 * uses it.
 */
#include "cli/c_player.h"

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "link/frame.h"
#include "motion/easing.h"
#include "motion/motion_timing.h"
#include "store/pose_time.h"

namespace tarvik::cli {
namespace {

// Flash on AVR, where 2 KiB of RAM cannot hold a walk; plain constants elsewhere. Defined once,
// so that two players can share a sketch.
constexpr std::string_view kFlash = R"(#ifdef __AVR__
#include <avr/pgmspace.h>
#endif
#ifndef TARVIK_FLASH
#ifdef __AVR__
#define TARVIK_FLASH PROGMEM
#define TARVIK_READ8(address) pgm_read_byte(address)
#define TARVIK_READ16(address) pgm_read_word(address)
#define TARVIK_READ32(address) pgm_read_dword(address)
#else
#define TARVIK_FLASH
#define TARVIK_READ8(address) (*(address))
#define TARVIK_READ16(address) (*(address))
#define TARVIK_READ32(address) (*(address))
#endif
#endif
)";

// The player. Its arithmetic is tarvik-cli play's (motion/motion_timing.h and motion/easing.h)
// step for step in unsigned longs of 32 bits: a move's time is its line's time but never less than
// the frame gap; in-between frames divide it into time / gap frames, frame f due at
// time * f / frames ms (worked out as q * f + r * f / frames, which never overflows); a frame
// takes the share of the way of the frame nearer its end of the move, in 1/65536, and each joint
// moves that share of its distance rounded to the nearest. A frame equal to the one before is
// not made again, as play's send rule does not send it.
constexpr std::string_view kPlayerHead = R"(
/* The player: NAME_player_start (or NAME_player_start_loop) once, then NAME_player_next for each
   frame, which writes it into frame (13 characters, no terminating zero) and returns the time in
   ms from the play's start at which it is due, or -1 once the play has ended. Integers only; no
   memory of its own beyond the struct. */
typedef struct {
  uint32_t move_start; /* ms from the play's start at which the current move began */
  uint16_t line;       /* the line whose pose the current move goes to */
  uint16_t frame;      /* frames of the move made so far */
  uint16_t frames;     /* frames of the move */
  uint8_t flags;       /* NAME_LOOPS, NAME_STARTED, NAME_ENDED */
} NAME_player;

enum { NAME_LOOPS = 1, NAME_STARTED = 2, NAME_ENDED = 4 };

/* Plays the poses once. */
static inline void NAME_player_start(NAME_player *p) {
  p->move_start = 0;
  p->line = 0;
  p->frame = 0;
  p->frames = 0;
  p->flags = 0;
}

/* Plays the poses over and over; after the last the first is reached from it over the first
   pose's time. */
static inline void NAME_player_start_loop(NAME_player *p) {
  NAME_player_start(p);
  p->flags = NAME_LOOPS;
}

/* A move's time: its line's, but never less than one frame gap. */
static inline uint32_t NAME_move_ms(uint16_t line) {
  uint32_t ms = TARVIK_READ32(&NAME_times_ms[line]);
  return ms < NAME_frame_gap_ms ? (uint32_t)NAME_frame_gap_ms : ms;
}

static inline uint16_t NAME_move_frames(uint16_t line) {
)";

// The stepping half of the player. NAME_player_next keeps making frames until one differs from the
// frame before it, so a single call may pass over several frames or whole moves; quiet counts the
// moves begun, which ends a loop that never changes. When a move is done, move_start grows by the
// time of the line just reached, before line advances. Example: a 1000 ms move with a 15 ms gap
// has 66 frames, q = 15 and r = 10, so frame 33 is due at 495 + 330 / 66 = 500 ms and frame 66 at
// exactly 1000. The last frame is copied from the table, not computed.
constexpr std::string_view kPlayerBody = R"(
/* Frame f of a move of n frames from pose a to pose b: each joint share(f) of the way, worked
   out from the nearer end of the move so that a move and its reverse pass the same positions. */
static inline void NAME_pose_of(uint16_t a, uint16_t b, uint16_t f, uint16_t n, char frame[13]) {
  uint16_t positions[6];
  int from_end = 2UL * f > n;
  unsigned long share = NAME_share(from_end ? (unsigned long)(n - f) : f, n);
  int k;
  if (f == n) {
    for (k = 0; k < 13; ++k) {
      frame[k] = (char)TARVIK_READ8(&NAME_frames[b][k]);
    }
    return;
  }
  for (k = 0; k < 6; ++k) {
    unsigned long from = TARVIK_READ16(&NAME[from_end ? b : a][k]);
    unsigned long toward = TARVIK_READ16(&NAME[from_end ? a : b][k]);
    if (toward >= from) {
      positions[k] = (uint16_t)(from + (((toward - from) * share + 32768UL) >> 16));
    } else {
      positions[k] = (uint16_t)(from - (((from - toward) * share + 32768UL) >> 16));
    }
  }
  NAME_build_frame(positions, frame);
}

static inline int NAME_same_frame(const char a[13], const char b[13]) {
  int k;
  for (k = 0; k < 13; ++k) {
    if (a[k] != b[k]) {
      return 0;
    }
  }
  return 1;
}

static inline long NAME_player_next(NAME_player *p, char frame[13]) {
  uint16_t quiet = 0; /* moves begun in this call without a frame that changed */
  if (p->flags & NAME_ENDED) {
    return -1;
  }
  if (!(p->flags & NAME_STARTED)) {
    /* Where the robot stands is not known: the first pose goes at once and is held for its own
       time, as a move of one frame due at 0. */
    p->flags |= NAME_STARTED;
    p->frame = 1;
    p->frames = 1;
    NAME_pose_of(0, 0, 1, 1, frame);
    return 0;
  }
  for (;;) {
    char before[13];
    uint16_t from;
    uint32_t ms;
    unsigned long q, r;
    if (p->frame == p->frames) {
      uint16_t next = (uint16_t)(p->line + 1);
      if (next == NAME_count) {
        next = 0;
        if (!(p->flags & NAME_LOOPS)) {
          p->flags |= NAME_ENDED;
          return -1;
        }
      }
      /* A loop ends once its times would no longer fit a long (after 24 days), or once a whole
         pass went by without a frame that changed, as nothing ever will. */
      if (p->move_start > 0x7FFFFFFFUL - 2UL * 600000UL || quiet > NAME_count) {
        p->flags |= NAME_ENDED;
        return -1;
      }
      p->move_start += NAME_move_ms(p->line);
      p->line = next;
      p->frame = 0;
      p->frames = NAME_move_frames(next);
      ++quiet;
    }
    ++p->frame;
    from = p->line == 0 ? (uint16_t)(NAME_count - 1) : (uint16_t)(p->line - 1);
    NAME_pose_of(from, p->line, p->frame, p->frames, frame);
    NAME_pose_of(from, p->line, (uint16_t)(p->frame - 1), p->frames, before);
    if (!NAME_same_frame(frame, before)) {
      ms = NAME_move_ms(p->line);
      q = ms / p->frames;
      r = ms % p->frames;
      return (long)(p->move_start + q * p->frame + r * p->frame / p->frames);
    }
  }
}
)";

// Gives the C source of NAME_share, with NAME still in it. It is only good for the first half of a
// move, which is why NAME_pose_of measures from the nearer end: at f = n / 2, x is 32768 and every
// product fits 32 bits, while at f = n the ease's x * x would be 2^32 and wrap to 0.
std::string ShareFunction(Easing easing) {
  std::string text = "\n/* The share of the way, in 1/65536, at frame f of n for f <= n / 2";
  // The C comment opened above is still open here; each branch has to finish its sentence and
  // close it. Ease example, f = 1 of n = 4: x = 16384, square = 4096, and 4096 * 163840 / 65536
  // gives 10240, or 0.15625 of the way. At the middle the share is exactly 32768, so the two
  // halves meet.
  if (easing == Easing::kEaseInOut) {
    text +=
        ": ease-in-out,\n   x = f / n, then x^2 and x^2 (3 - 2x), each rounded. */\n"
        "static inline unsigned long NAME_share(unsigned long f, unsigned long n) {\n"
        "  unsigned long x = (f * 65536UL + n / 2) / n;\n"
        "  unsigned long square = (x * x + 32768UL) >> 16;\n"
        "  return (square * (196608UL - 2UL * x) + 32768UL) >> 16;\n"
        "}\n";
  } else {
    // Adding n / 2 before the division rounds to the nearest: f = 1 of n = 6 gives 65539 / 6 =
    // 10923, where plain division would give 10922.
    text +=
        ": linear, f / n\n   rounded. */\n"
        "static inline unsigned long NAME_share(unsigned long f, unsigned long n) {\n"
        "  return (f * 65536UL + n / 2) / n;\n"
        "}\n";
  }
  return text;
}

}  // namespace

// `poses` is run three times, once for each table, and must hand over the same poses in the same
// order each time, as the player reads all three tables with one index. `count` must equal the
// number of poses, since the player wraps or ends on it and not on the tables' size. It must be at
// least 1, because the first call reads entry 0, and must fit the player's 16-bit line.
void WriteCPlayer(std::ostream& out, std::size_t count, const ExportPoses& poses,
                  const ExportSource& source) {
  const std::string& name = source.name;
  const std::string guard = "TARVIK_PLAYER_" + name + "_H";
  out << "/* The motion of \"" << CommentSafe(source.fileName)
      << "\" and a player that plays it on the robot's board, frame\n"
         "   for frame and on time as tarvik-cli play sends it: in-between frames "
      << (source.inBetween ? "on" : "off") << ", " << EasingName(source.easing)
      << ",\n   frames spaced for a line of " << source.baud << " baud (" << source.frameGapMs
      << " ms apart or more).\n\n"
         "   A position is the number the robot's controller reads from a frame plus the base,\n"
         "   "
      << source.base
      << ": each joint goes as two letters of A..Z a..z, 52 * first + second, the offset above "
         "the\n"
         "   base (0..2703), then '@'. The robot's controller turns that number into its servo's\n"
         "   pulse; the window's sliders and calibration say which numbers each joint takes, and\n"
         "   a line's number beyond its slider's range is played as the range's end.\n\n"
         "   Times: each pose is reached over its line's time from the pose before (a line "
         "without\n"
         "   one takes the default), so the first pose goes at once at 0 and is held for its\n"
         "   time; "
      << name
      << "_player_next returns when each frame is due, in ms from the play's\n"
         "   start, for a sketch to compare with millis() - start. A loop plays until the sketch\n"
         "   stops asking, or until "
      << name
      << "_player_next returns -1: after about 24 days of looping, or\n"
         "   at once when no frame would ever change.\n\n"
         "   Made by tarvik-cli export --format c-player; change the model file, not this. */\n";
  // The guard carries the motion's name, so headers of differently named motions can be included
  // together; the flash macros they share have a guard of their own.
  out << "#ifndef " << guard << "\n#define " << guard << "\n\n#include <stdint.h>\n"
      << kFlash << "\n";
  out << "enum { " << name << "_count = " << count << " };\n\n";
  out << "/* The lower limit: a frame carries each position as its offset above it. */\n";
  out << "static const uint16_t " << name << "_frame_base = " << source.base << ";\n\n";
  out << JointNamesComment(source);
  out << "/* The positions as played, joints right thigh, right knee, right shin, left shin, left\n"
         "   knee and left thigh; read with TARVIK_READ16. */\n";
  out << "static const uint16_t " << name << "[][6] TARVIK_FLASH = {\n";
  poses([&](const ExportPose& pose) {
    out << "    {" << JoinedPositions(pose.positions, ", ") << "}, /* line " << pose.line;
    // The numbers as written are added only where the played ones differ, so that a reader can
    // match the row with its line in the model file.
    if (pose.positions != pose.written) {
      out << ": " << JoinedPositions(pose.written, " ") << " within the sliders' ranges";
    }
    out << " */\n";
  });
  out << "};\n\n/* Each pose's frame; 13 characters and a zero, read with TARVIK_READ8. */\n";
  // 14 is six joints of two letters, the '@' and the string's zero. An offset of 1500 above the
  // base is 52 * 28 + 44, which is "cs" when A..Z a..z count from 0.
  out << "static const char " << name << "_frames[][14] TARVIK_FLASH = {\n";
  poses([&](const ExportPose& pose) {
    out << "    \"" << FrameText(pose.frame) << "\", /* line " << pose.line << " */\n";
  });
  out << "};\n\n/* The time into each pose in ms; a line without a time of its own takes the "
         "default,\n   "
      << source.defaultTimeMs << " ms. Read with TARVIK_READ32. */\n";
  out << "static const uint32_t " << name << "_times_ms[] TARVIK_FLASH = {\n";
  // The default is resolved here, at export: the player sees only a number, and a new default
  // needs a new export. A time shorter than the frame gap is written as it is and raised by
  // NAME_move_ms when played.
  poses([&](const ExportPose& pose) {
    out << "    " << pose.timeMs.value_or(source.defaultTimeMs) << ", /* line " << pose.line
        << (pose.timeMs ? "" : ", default") << " */\n";
  });
  // Must come before the player's body: NAME_pose_of calls NAME_build_frame, which none of the
  // templates here defines.
  out << "};\n" << CFrameFunction(name);
  // A frame is 13 characters of 10 bits on the line. At 9600 baud, 130 bits take 13.54 ms, which
  // rounds up to 14. The player divides by this gap, so it must not be 0.
  out << "\n/* The closest two frames go: " << source.baud
      << " baud carries a frame of 130 bits in " << source.frameGapMs
      << " ms, rounded up\n   (never less than " << kMinFrameGap.count() << "). */\nenum { " << name
      << "_frame_gap_ms = " << source.frameGapMs << " };\n";
  // kPlayerHead ends inside NAME_move_frames, just after its opening brace; one of the two
  // branches below supplies the body, and the "}" after them closes it.
  out << Named(kPlayerHead, name);
  // Rounding down keeps frames at least a gap apart: 500 ms with a 15 ms gap gives 33 frames,
  // about 15.15 ms each. NAME_move_ms is never below the gap, so the result is at least 1 and
  // NAME_player_next can divide by it.
  if (source.inBetween) {
    out << "  return (uint16_t)(" << name << "_move_ms(line) / " << name << "_frame_gap_ms);\n";
  } else {
    // With a single frame, the due time works out as the move's full time and the frame comes
    // straight from the table, so the easing has no effect. The cast to void keeps compilers from
    // warning of an unused parameter.
    out << "  (void)line; /* in-between frames off: the pose alone, at the move's end */\n"
           "  return 1;\n";
  }
  // NAME_share goes between head and body because NAME_pose_of, at the top of the body, calls it.
  out << "}\n" << Named(ShareFunction(source.easing), name) << Named(kPlayerBody, name);
  out << "\n#endif /* " << guard << " */\n";
}

}  // namespace tarvik::cli
