/* The board program of the bench without the player: the same UART at 9600 baud and the same
   1 ms clock, writing one fixed frame. What the player adds is what the walk's program has on
   top of this. */

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>

static volatile uint32_t ms;

ISR(TIMER0_COMPA_vect) { ++ms; }

static void put(char c) {
  while (!(UCSR0A & (1 << UDRE0))) {
  }
  UDR0 = (uint8_t)c;
}

int main(void) {
  static const char frame[] = "XEXEXEXEXEXE@";
  int k;
  UBRR0 = 103;
  UCSR0B = 1 << TXEN0;
  UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
  TCCR0A = 1 << WGM01;
  OCR0A = 249;
  TIMSK0 = 1 << OCIE0A;
  TCCR0B = (1 << CS01) | (1 << CS00);
  sei();
  while (ms < 14) {
  }
  for (k = 0; k < 13; ++k) {
    put(frame[k]);
  }
  cli();
  sleep_mode();
  return 0;
}
