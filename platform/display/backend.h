// Inside platform/ only: the display backend behind the graphics device,
// the input services and the clock. One record of functions, filled by each
// backend (platform/display/sdl, platform/display/headless); PlatformStart
// (platform/platform.h) makes one of them the active backend before
// anything else runs.
#pragma once
#include <cstdint>
#include <string>

struct DisplayBackend {
  const char* name;                        // as KIRV_DISPLAY names it
  void (*start)();                         // when chosen; a second call does nothing
  bool (*openDisplay)(std::string& error); // show the screen (window or nothing)
  void (*closeDisplay)();
  // Pumps host events into the input services, runs due script events,
  // presents the screen when it changed; `idle` asks it to yield the processor.
  void (*poll)(bool idle);
  int64_t (*nowMs)();                      // ms since start (virtual when headless)
  int64_t (*timeOfDayMs)();                // ms since midnight (virtual when headless)
  void (*delayMs)(int ms);
  void (*tone)(int frequency);             // 0 = silence
  void (*shutdown)();                      // at program end
};

// The active backend. Using the platform before a backend is active is a
// fault of the program: it stops with a message.
const DisplayBackend& Backend();
// Starts the backend and makes it the active one.
void UseBackend(const DisplayBackend& backend);
// Called by every clock, mouse and keyboard read: advances virtual time by
// 1 ms when headless and polls the backend (idle when nothing changed).
void PlatformTick(bool idle);

// Whether KIRV_DISPLAY named the display of this run (as PlatformStart found
// it), rather than the program's default: the text-mode programs show their
// text on the display only then.
void NoteDisplayNamed(bool named);
bool DisplayNamedBySetting();

// How the backends end the program (the script's `end`, a closed window):
// through the program's end that PlatformStart hands in (EndProgram), so that
// the display, the printer and the terminal are shut down as at any end.
void SetProgramEnd(void (*end)(int exitCode));
[[noreturn]] void EndProgramFromBackend(int exitCode);
