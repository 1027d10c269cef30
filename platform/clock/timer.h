// Time of day, delays and the PC speaker. Under the headless display time
// is virtual (KIRV_CLOCK, default 12:00:00.00) and advances 1 ms per clock,
// mouse or keyboard call and by every delay; nothing waits for real time.
#pragma once
#include <cstdint>

// The reading of the PC clock, and the millisecond within the second that a
// finer clock gives besides (the hundredths are its first two digits).
struct TimeOfDay { int hours, minutes, seconds, hundredths, milliseconds; };
TimeOfDay GetTimeOfDay();
// The same reading by a wait that ends at `dueMsOfDay` (ms since midnight,
// past 24 hours once midnight will have passed): the backend may sleep
// until then (a window: until then or the next input), never longer.
TimeOfDay GetTimeOfDayAwaiting(int64_t dueMsOfDay);
void DelayMs(int milliseconds);
// Milliseconds since the program started (virtual when headless).
int64_t ElapsedMs();

// Square-wave tone; KIRV_TONE_LOG=FILE appends "MS FREQ" for every change.
void Sound(int frequency);
void NoSound();
