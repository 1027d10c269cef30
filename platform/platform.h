// The start and the end of every program: the one place that chooses the
// display backend (KIRV_DISPLAY is read here and nowhere else) and sets
// the process up, and the ways out that shut the platform down.
#pragma once
#include <string>
#include <vector>

// Called first by every program, with the display it uses when KIRV_DISPLAY
// names none ("sdl" or "headless"). Chooses and starts that backend (an
// unknown name stops the program with exit code 2; the headless display
// reads and checks its script now), and makes a write past the file-size
// limit or to a pipe or FIFO whose reader has gone a failed write (EFBIG,
// EPIPE) instead of a signal that ends the program. Programs started from
// here get the default dispositions back.
void PlatformStart(const char* defaultDisplay);

// The start of a program that draws without being seen (krvexport): the
// headless display without a script, whatever KIRV_DISPLAY and KIRV_SCRIPT
// say, and failed writes instead of signals as above.
void PlatformStartUnseen();

// Tests, benchmarks and fuzz targets: runs the named backend ("headless" or
// "sdl") from now on, whatever KIRV_DISPLAY says; the rest of PlatformStart
// is left out, and the program's own choice stays as it was.
void SelectBackend(const char* name);

// True when the program runs on the headless display without a script
// (KIRV_SCRIPT): such a run has no mouse and no keys of its own.
bool HeadlessWithoutScript();

// Ends the program at once with the exit code: the display, the printer
// sink and the terminal are shut down first.
[[noreturn]] void EndProgram(int exitCode);
// Replaces this process with program (a host path) run with args in hostDir;
// the terminal is given back first. Returns only on failure, with an errno value.
int ReplaceProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& hostDir);
