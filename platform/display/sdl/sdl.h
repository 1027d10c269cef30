// The SDL2 display: a window showing the screen at an integer scale
// (KIRV_SCALE), host mouse and keys fed into the input services, real time,
// and the speaker through SDL audio. This header stays free of SDL.
#pragma once
#include <cstdint>

#include "platform/display/backend.h"
#include "platform/input/input.h"

extern const DisplayBackend kSdlBackend;

// The keystroke of an SDL key press (SDL_Scancode, SDL_Keymod as ints).
// False for keys the PC does not report.
bool StrokeForSdlKey(int scancode, int modifiers, KeyStroke& out);

// ---- The rules of the window that need no window (display_sdl_rules.cpp) ----

// What a poll knows when it has pumped the events and presented.
struct PollFacts {
  PollKind kind = PollKind::Command;
  bool news = false;          // input came, or the program drew since the previous poll
  int64_t quietMs = 0;        // since the last input or change of the screen
  int64_t inputRunMs = -1;    // since the input reads began that no clock reading or
                              // delay has broken; -1 when one came last
  bool hostWakes = false;     // input ends a wait at once (a window is open)
  bool toneOn = false;
  int64_t clockDueMs = -1;    // a timed wait's clock reading: its time comes in this many ms
  int64_t frameDueMs = -1;    // a changed screen is owed its frame in this many ms
  int64_t ownDueMs = -1;      // the backend's own work is due then (the speaker's rest)
};
// A poll that finds nothing waits for the window system (input ends the
// wait): 1 ms, growing to 10 ms while nothing changes, 1 ms while a tone
// sounds, never past a frame that is owed. A timed wait's clock reading
// waits until its time has come (up to kLongWaitMs), so the wait ends on
// time. Only a run of input reads that has found nothing for
// kLongWaitAfterMs, with no clock reading or delay among them, waits up to
// kLongWaitMs. Commands, and polls that found news, do not wait. Returns
// the ms.
constexpr int64_t kLongWaitAfterMs = 250;
constexpr int kLongWaitMs = 800;
int IdleWaitMs(const PollFacts& facts);

// Where the screen (logicalW x logicalH) sits in a window of windowW x
// windowH, in window pixels: a whole multiple of its size when one fills at
// least three quarters of what the window allows, otherwise the largest
// size of the same aspect; centred, the rest black.
struct ScreenView { int x = 0, y = 0, w = 640, h = 480; };
ScreenView ViewInWindow(int windowW, int windowH, int logicalW, int logicalH);
// Along one axis of a view (start, size) that shows `count` pixels: the
// pixel shown at window position p (nearest, centre sampling, as the
// picture is drawn), kept in 0..count-1; and the window position of the
// middle of pixel s.
int PixelAt(int p, int start, int size, int count);
int WindowPosOf(int s, int start, int size, int count);
