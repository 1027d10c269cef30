// The timed wait behind every beep and pause of the editor: a wait on the
// time-of-day clock in whole hundredths, which survives midnight and gives
// up when the clock stops moving.
#include "editor/ui/timed_wait.h"

#include <cstdio>

#include "common/beeps.h"
#include "common/clock_wait.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "platform/textscreen/text_screen.h"

[[noreturn]] static void WaitTimeProblem() {
  TwoToneBeep();
  TwoToneBeep();
  CloseGraphics();
  const char* message = "Wait Time Problem - Program Halted";
  TextScreenWrite(20, 12, 7, message);
  TextScreenGotoXY(1, 13);
  std::fprintf(stderr, "%s\n", message);
  EndProgram(0);
}

void TimedWait(int16_t milliseconds) {
  if (!WaitOnClock(milliseconds)) WaitTimeProblem();
}
