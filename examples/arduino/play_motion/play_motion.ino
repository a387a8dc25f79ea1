// Plays a motion exported by tarvik-cli on the robot's board: each frame goes to the serial port
// at its due time, frame for frame as tarvik-cli play sends it from the PC.
//
//   tarvik-cli export walk.txt --format c-player --name walk -o walk.h
//
// writes the motion beside this sketch; the walk.h here is the example walk's, with in-between
// frames on and ease-in-out. Wire the board's TX to the servo controller's RX, 9600 baud.

#include "walk.h"

static walk_player player;
static char frame[13];
static long due;  // when frame is due, in ms from the play's start; -1 once the play has ended
static unsigned long started;

void setup() {
  Serial.begin(9600);
  walk_player_start(&player);  // walk_player_start_loop(&player) plays it over and over
  started = millis();
  due = walk_player_next(&player, frame);
}

void loop() {
  if (due >= 0 && millis() - started >= (unsigned long)due) {
    Serial.write(frame, sizeof frame);
    due = walk_player_next(&player, frame);
  }
}
