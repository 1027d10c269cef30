#include "common/clock_wait.h"
#include "platform/clock/timer.h"

// The clock in milliseconds since midnight; hours past 24 once midnight has passed.
static int32_t Milliseconds(const TimeOfDay& t, int hours) {
  return ((hours * 60 + t.minutes) * 60 + t.seconds) * 1000 + t.milliseconds;
}

bool WaitOnClock(int16_t milliseconds) {
  // The wait is a whole number of hundredths, measured on the finer clock so
  // that it lasts exactly that long wherever in a hundredth it starts. Every
  // reading goes through the platform clock, which is told the target: it
  // yields the processor until then, and no longer.
  TimeOfDay start = GetTimeOfDay();
  int32_t target = Milliseconds(start, start.hours) + milliseconds / 10 * 10;
  for (int32_t readings = 1;; ++readings) {
    TimeOfDay now = GetTimeOfDayAwaiting(target);
    int hours = now.hours;
    if (hours < start.hours) hours += 24;   // midnight has passed
    if (readings == 500000) return false;
    if (Milliseconds(now, hours) >= target) return true;
  }
}
