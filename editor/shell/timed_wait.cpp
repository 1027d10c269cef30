// The timed wait behind every beep and pause of the editor: a wait on the
// time-of-day clock in whole hundredths, which survives midnight and gives
// up when the clock stops moving.
#include <cstdio>

#include "common/beeps.h"
#include "editor/shell/editor_main.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "platform/text_screen.h"
#include "platform/timer.h"

static int32_t Hundredths(const TimeOfDay& t, int hours) {
  return t.seconds * 100 + t.minutes * 6000 + hours * 360000 + t.hundredths;
}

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
  // Every reading goes through the platform clock, which yields the processor.
  TimeOfDay start = GetTimeOfDay();
  int32_t target = Hundredths(start, start.hours) + milliseconds / 10;
  int32_t readings = 0;
  for (;;) {
    TimeOfDay now = GetTimeOfDay();
    int hours = now.hours;
    if (hours < start.hours) hours += 24;   // midnight has passed
    if (++readings == 500000) WaitTimeProblem();
    if (Hundredths(now, hours) >= target) return;
  }
}
