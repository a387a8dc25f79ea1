/* An AVR program around an exported player: at 16 MHz and 9600 baud it writes each frame at its
   due time, counted by a 1 ms timer from the play's start, and stops. */

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <util/atomic.h>

#include "motion.h"

static volatile uint32_t ms;

ISR(TIMER0_COMPA_vect) { ++ms; }

static uint32_t now(void) {
  uint32_t copy;
  ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { copy = ms; }
  return copy;
}

static void put(char c) {
  while (!(UCSR0A & (1 << UDRE0))) {
  }
  UDR0 = (uint8_t)c;
}

int main(void) {
  motion_player player;
  char frame[13];
  long due;
  uint32_t start;
  int k;
  UBRR0 = 103; /* 16 MHz / (16 * 9600) - 1 */
  UCSR0B = 1 << TXEN0;
  UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
  TCCR0A = 1 << WGM01; /* every 250 ticks of 16 MHz / 64: 1 ms */
  OCR0A = 249;
  TIMSK0 = 1 << OCIE0A;
  TCCR0B = (1 << CS01) | (1 << CS00);
  /* The clock counts from the play's start. */
  TCNT0 = 0;
  ms = 0;
  sei();
  start = now();
  motion_player_start(&player);
  while ((due = motion_player_next(&player, frame)) >= 0) {
    while (now() - start < (uint32_t)due) {
    }
    for (k = 0; k < 13; ++k) {
      put(frame[k]);
    }
  }
  while (!(UCSR0A & (1 << UDRE0))) {
  }
  cli();
  sleep_mode();
  return 0;
}
