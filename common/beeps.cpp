/*
 * Sounds a two-tone beep that blocks its caller for 250 ms, and empties both key queues.
 */
#include "common/beeps.h"

#include "platform/input/input.h"
#include "platform/textscreen/text_screen.h"
#include "platform/clock/timer.h"

void TwoToneBeep() {
  Sound(800);
  DelayMs(150);
  Sound(600);
  DelayMs(100);
  NoSound();
}

void FlushKeyboard() {
  KeyboardFlush();
  TextScreenFlushKeys();
}
