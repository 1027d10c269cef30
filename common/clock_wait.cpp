#include "common/clock_wait.h"
#include "platform/timer.h"

static int32_t Hundredths(const TimeOfDay& t, int hours) {
  return t.seconds * 100 + t.minutes * 6000 + hours * 360000 + t.hundredths;
}

bool WaitOnClock(int16_t milliseconds) {
  // Every reading goes through the platform clock, which yields the processor.
  TimeOfDay start = GetTimeOfDay();
  int32_t target = Hundredths(start, start.hours) + milliseconds / 10;
  for (int32_t readings = 1;; ++readings) {
    TimeOfDay now = GetTimeOfDay();
    int hours = now.hours;
    if (hours < start.hours) hours += 24;   // midnight has passed
    if (readings == 500000) return false;
    if (Hundredths(now, hours) >= target) return true;
  }
}
