// The wait on the time-of-day clock that the editor's beeps and pauses, the
// raster builder's box and the installer's question share.
#pragma once
#include <cstdint>

// Returns once the clock has advanced by the time, counted in whole
// hundredths (milliseconds div 10), also across midnight; false when 500000
// clock readings pass before that (a clock that does not move).
bool WaitOnClock(int16_t milliseconds);
