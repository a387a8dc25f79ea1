/* The motion of "walk.txt" and a player that plays it on the robot's board, frame
   for frame and on time as tarvik-cli play sends it: in-between frames on, ease-in-out,
   frames spaced for a line of 9600 baud (14 ms apart or more).

   A position is the number the robot's controller reads from a frame plus the base,
   400: each joint goes as two letters of A..Z a..z, 52 * first + second, the offset above the
   base (0..2703), then '@'. The robot's controller turns that number into its servo's
   pulse; the window's sliders and calibration say which numbers each joint takes, and
   a line's number beyond its slider's range is played as the range's end.

   Times: each pose is reached over its line's time from the pose before (a line without
   one takes the default), so the first pose goes at once at 0 and is held for its
   time; walk_player_next returns when each frame is due, in ms from the play's
   start, for a sketch to compare with millis() - start. A loop plays until the sketch
   stops asking, or until walk_player_next returns -1: after about 24 days of looping, or
   at once when no frame would ever change.

   Made by tarvik-cli export --format c-player; change the model file, not this. */
#ifndef TARVIK_PLAYER_walk_H
#define TARVIK_PLAYER_walk_H

#include <stdint.h>
#ifdef __AVR__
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

enum { walk_count = 11 };

/* The lower limit: a frame carries each position as its offset above it. */
static const uint16_t walk_frame_base = 400;

/* The positions as played, joints right thigh, right knee, right shin, left shin, left
   knee and left thigh; read with TARVIK_READ16. */
static const uint16_t walk[][6] TARVIK_FLASH = {
    {664, 1428, 1414, 1407, 2070, 2178}, /* line 1 */
    {664, 1428, 1564, 1257, 2070, 2178}, /* line 2 */
    {914, 1728, 1564, 1257, 2070, 2178}, /* line 3 */
    {864, 1528, 1514, 1307, 2070, 2328}, /* line 4 */
    {764, 1428, 1414, 1407, 2070, 2278}, /* line 5 */
    {764, 1428, 1264, 1557, 2070, 2278}, /* line 6 */
    {764, 1428, 1264, 1557, 2370, 2428}, /* line 7 */
    {614, 1428, 1314, 1507, 2170, 2378}, /* line 8 */
    {564, 1428, 1414, 1407, 2070, 2278}, /* line 9 */
    {564, 1428, 1564, 1257, 2070, 2278}, /* line 10 */
    {664, 1428, 1414, 1407, 2070, 2178}, /* line 11 */
};

/* Each pose's frame; 13 characters and a zero, read with TARVIK_READ8. */
static const char walk_frames[][14] TARVIK_FLASH = {
    "FEToTaTTgGiK@", /* line 1 */
    "FEToWUQZgGiK@", /* line 2 */
    "JuZcWUQZgGiK@", /* line 3 */
    "IwVkVWRXgGlE@", /* line 4 */
    "HAToTaTTgGkG@", /* line 5 */
    "HAToQgWNgGkG@", /* line 6 */
    "HAToQgWNlunA@", /* line 7 */
    "EGToReVPiCmC@", /* line 8 */
    "DIToTaTTgGkG@", /* line 9 */
    "DIToWUQZgGkG@", /* line 10 */
    "FEToTaTTgGiK@", /* line 11 */
};

/* The time into each pose in ms; a line without a time of its own takes the default,
   500 ms. Read with TARVIK_READ32. */
static const uint32_t walk_times_ms[] TARVIK_FLASH = {
    800, /* line 1 */
    500, /* line 2 */
    400, /* line 3 */
    400, /* line 4 */
    500, /* line 5 */
    500, /* line 6 */
    400, /* line 7 */
    400, /* line 8 */
    500, /* line 9 */
    500, /* line 10 */
    800, /* line 11 */
};

/* Writes the 13-character frame of six positions into frame (no terminating zero): each
   position's offset above the frame base, clamped into 0..2703, as two letters of A..Z a..z
   (value 52 * first + second), then '@'. */
static inline void walk_build_frame(const uint16_t positions[6], char frame[13]) {
  int k;
  for (k = 0; k < 6; ++k) {
    long offset = (long)positions[k] - (long)walk_frame_base;
    int digit;
    if (offset < 0) {
      offset = 0;
    } else if (offset > 2703) {
      offset = 2703;
    }
    digit = (int)(offset / 52);
    frame[2 * k] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
    digit = (int)(offset % 52);
    frame[2 * k + 1] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
  }
  frame[12] = '@';
}

/* The closest two frames go: 9600 baud carries a frame of 130 bits in 14 ms, rounded up
   (never less than 10). */
enum { walk_frame_gap_ms = 14 };

/* The player: walk_player_start (or walk_player_start_loop) once, then walk_player_next for each
   frame, which writes it into frame (13 characters, no terminating zero) and returns the time in
   ms from the play's start at which it is due, or -1 once the play has ended. Integers only; no
   memory of its own beyond the struct. */
typedef struct {
  uint32_t move_start; /* ms from the play's start at which the current move began */
  uint16_t line;       /* the line whose pose the current move goes to */
  uint16_t frame;      /* frames of the move made so far */
  uint16_t frames;     /* frames of the move */
  uint8_t flags;       /* walk_LOOPS, walk_STARTED, walk_ENDED */
} walk_player;

enum { walk_LOOPS = 1, walk_STARTED = 2, walk_ENDED = 4 };

/* Plays the poses once. */
static inline void walk_player_start(walk_player *p) {
  p->move_start = 0;
  p->line = 0;
  p->frame = 0;
  p->frames = 0;
  p->flags = 0;
}

/* Plays the poses over and over; after the last the first is reached from it over the first
   pose's time. */
static inline void walk_player_start_loop(walk_player *p) {
  walk_player_start(p);
  p->flags = walk_LOOPS;
}

/* A move's time: its line's, but never less than one frame gap. */
static inline uint32_t walk_move_ms(uint16_t line) {
  uint32_t ms = TARVIK_READ32(&walk_times_ms[line]);
  return ms < walk_frame_gap_ms ? (uint32_t)walk_frame_gap_ms : ms;
}

static inline uint16_t walk_move_frames(uint16_t line) {
  return (uint16_t)(walk_move_ms(line) / walk_frame_gap_ms);
}

/* The share of the way, in 1/65536, at frame f of n for f <= n / 2: ease-in-out,
   x = f / n, then x^2 and x^2 (3 - 2x), each rounded. */
static inline unsigned long walk_share(unsigned long f, unsigned long n) {
  unsigned long x = (f * 65536UL + n / 2) / n;
  unsigned long square = (x * x + 32768UL) >> 16;
  return (square * (196608UL - 2UL * x) + 32768UL) >> 16;
}

/* Frame f of a move of n frames from pose a to pose b: each joint share(f) of the way, worked
   out from the nearer end of the move so that a move and its reverse pass the same positions. */
static inline void walk_pose_of(uint16_t a, uint16_t b, uint16_t f, uint16_t n, char frame[13]) {
  uint16_t positions[6];
  int from_end = 2UL * f > n;
  unsigned long share = walk_share(from_end ? (unsigned long)(n - f) : f, n);
  int k;
  if (f == n) {
    for (k = 0; k < 13; ++k) {
      frame[k] = (char)TARVIK_READ8(&walk_frames[b][k]);
    }
    return;
  }
  for (k = 0; k < 6; ++k) {
    unsigned long from = TARVIK_READ16(&walk[from_end ? b : a][k]);
    unsigned long toward = TARVIK_READ16(&walk[from_end ? a : b][k]);
    if (toward >= from) {
      positions[k] = (uint16_t)(from + (((toward - from) * share + 32768UL) >> 16));
    } else {
      positions[k] = (uint16_t)(from - (((from - toward) * share + 32768UL) >> 16));
    }
  }
  walk_build_frame(positions, frame);
}

static inline int walk_same_frame(const char a[13], const char b[13]) {
  int k;
  for (k = 0; k < 13; ++k) {
    if (a[k] != b[k]) {
      return 0;
    }
  }
  return 1;
}

static inline long walk_player_next(walk_player *p, char frame[13]) {
  uint16_t quiet = 0; /* moves begun in this call without a frame that changed */
  if (p->flags & walk_ENDED) {
    return -1;
  }
  if (!(p->flags & walk_STARTED)) {
    /* Where the robot stands is not known: the first pose goes at once and is held for its own
       time, as a move of one frame due at 0. */
    p->flags |= walk_STARTED;
    p->frame = 1;
    p->frames = 1;
    walk_pose_of(0, 0, 1, 1, frame);
    return 0;
  }
  for (;;) {
    char before[13];
    uint16_t from;
    uint32_t ms;
    unsigned long q, r;
    if (p->frame == p->frames) {
      uint16_t next = (uint16_t)(p->line + 1);
      if (next == walk_count) {
        next = 0;
        if (!(p->flags & walk_LOOPS)) {
          p->flags |= walk_ENDED;
          return -1;
        }
      }
      /* A loop ends once its times would no longer fit a long (after 24 days), or once a whole
         pass went by without a frame that changed, as nothing ever will. */
      if (p->move_start > 0x7FFFFFFFUL - 2UL * 600000UL || quiet > walk_count) {
        p->flags |= walk_ENDED;
        return -1;
      }
      p->move_start += walk_move_ms(p->line);
      p->line = next;
      p->frame = 0;
      p->frames = walk_move_frames(next);
      ++quiet;
    }
    ++p->frame;
    from = p->line == 0 ? (uint16_t)(walk_count - 1) : (uint16_t)(p->line - 1);
    walk_pose_of(from, p->line, p->frame, p->frames, frame);
    walk_pose_of(from, p->line, (uint16_t)(p->frame - 1), p->frames, before);
    if (!walk_same_frame(frame, before)) {
      ms = walk_move_ms(p->line);
      q = ms / p->frames;
      r = ms % p->frames;
      return (long)(p->move_start + q * p->frame + r * p->frame / p->frames);
    }
  }
}

#endif /* TARVIK_PLAYER_walk_H */
