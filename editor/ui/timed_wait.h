// The timed wait behind every beep and pause of the editor.
#pragma once
#include <cstdint>

// Waits whole hundredths on the time-of-day clock (a negative time waits
// nothing). A clock that stops moving halts the program with its message.
void TimedWait(int16_t milliseconds);
