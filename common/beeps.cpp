#include "common/beeps.h"

#include "platform/input.h"
#include "platform/text_screen.h"
#include "platform/timer.h"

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
