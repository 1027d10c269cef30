// The headless display: no window, virtual time, input from the script of
// KIRV_SCRIPT (script.h), snapshots as PNG files. Nothing waits for real time.
#pragma once
#include <cstdint>

#include "platform/display/backend.h"

// Its start reads KIRV_CLOCK and KIRV_SCRIPT; a malformed script or clock
// stops the program with exit code 2 before it does anything.
extern const DisplayBackend kHeadlessBackend;

// The virtual clock and script, started again (tests): time 0 at
// startOfDayMs past midnight, the script's events still to come.
struct Script;
void ResetHeadless(int64_t startOfDayMs, const Script* script);
// Virtual ms since start.
int64_t HeadlessNowMs();
