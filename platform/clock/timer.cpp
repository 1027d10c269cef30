// Time of day, delays and the speaker, on whichever backend runs.
#include "platform/clock/timer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/display/backend.h"

namespace {

struct SpeakerState {
  int frequency = 0;
  bool logChecked = false;
  FILE* log = nullptr;
};
SpeakerState speaker;

void SetTone(int frequency) {
  if (frequency < 0) frequency = 0;
  if (frequency == speaker.frequency) return;
  speaker.frequency = frequency;
  if (!speaker.logChecked) {
    speaker.logChecked = true;
    if (const char* path = std::getenv("KIRV_TONE_LOG"); path && *path)
      speaker.log = std::fopen(path, "a");
  }
  if (speaker.log) {
    std::fprintf(speaker.log, "%lld %d\n", static_cast<long long>(Backend().nowMs()), frequency);
    std::fflush(speaker.log);   // the log is complete even when the program is stopped
  }
  Backend().tone(frequency);   // after the log: opening a sound device may take a while
}

constexpr int64_t kDayMs = 86400000;

TimeOfDay ReadClock() {
  int64_t ms = Backend().timeOfDayMs();
  TimeOfDay t;
  t.hours = static_cast<int>(ms / 3600000);
  t.minutes = static_cast<int>(ms / 60000 % 60);
  t.seconds = static_cast<int>(ms / 1000 % 60);
  t.hundredths = static_cast<int>(ms / 10 % 100);
  t.milliseconds = static_cast<int>(ms % 1000);
  return t;
}

}  // namespace

TimeOfDay GetTimeOfDay() {
  PlatformTick(PollKind::ClockReading);
  return ReadClock();
}

TimeOfDay GetTimeOfDayAwaiting(int64_t dueMsOfDay) {
  int64_t left = dueMsOfDay - Backend().timeOfDayMs();
  if (left > kDayMs / 2) left -= kDayMs;        // midnight has passed: the due time counts past 24 h
  else if (left < -kDayMs / 2) left += kDayMs;  // a due time after midnight, counted from it
  PlatformTick(PollKind::ClockReading, left > 0 ? left : 0);
  return ReadClock();
}

void DelayMs(int milliseconds) {
  if (milliseconds > 0) Backend().delayMs(milliseconds);
}

int64_t ElapsedMs() {
  PlatformTick(PollKind::ClockReading);
  return Backend().nowMs();
}

void Sound(int frequency) { SetTone(frequency); }
void NoSound() { SetTone(0); }
