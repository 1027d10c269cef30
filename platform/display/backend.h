// Inside platform/ only: the display backend behind the graphics device,
// the input services and the clock. One record of functions, filled by each
// backend (platform/display/sdl, platform/display/headless); PlatformStart
// (platform/platform.h) makes one of them the active backend before
// anything else runs.
#pragma once
#include <cstdint>
#include <string>

// What a tick of the platform is: a command of the program (set the mouse,
// flush the keys), a reading of the clock, or a read of the mouse or the
// keyboard. The window backend may wait long for the window system only in
// a run of input reads that nothing happens in; a clock reading may be part
// of a timed wait, which must end on time.
enum class PollKind { Command, ClockReading, InputRead };

struct DisplayBackend {
  const char* name;                        // as KIRV_DISPLAY names it
  void (*start)();                         // when chosen; a second call does nothing
  bool (*openDisplay)(std::string& error); // show the screen (window or nothing)
  void (*closeDisplay)();
  // Pumps host events into the input services, runs due script events,
  // presents the screen when it changed; a clock reading or an input read
  // that finds nothing new yields the processor. dueInMs >= 0: a timed
  // wait's clock reading, whose time comes in that many ms.
  void (*poll)(PollKind kind, int64_t dueInMs);
  int64_t (*nowMs)();                      // ms since start (virtual when headless)
  int64_t (*timeOfDayMs)();                // ms since midnight (virtual when headless)
  void (*delayMs)(int ms);
  void (*tone)(int frequency);             // 0 = silence
  void (*shutdown)();                      // at program end
  // The program put the mouse at (x, y) (position, limits or reset): a
  // window moves the host pointer there, so that the two never part.
  void (*pointerPlaced)(int x, int y);
  void (*setTitle)(const std::string& title);   // the window's title
};

// The active backend. Using the platform before a backend is active is a
// fault of the program: it stops with a message.
const DisplayBackend& Backend();
// Starts the backend and makes it the active one.
void UseBackend(const DisplayBackend& backend);
// Called by every clock, mouse and keyboard call: advances virtual time by
// 1 ms when headless and polls the backend.
void PlatformTick(PollKind kind, int64_t dueInMs = -1);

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
