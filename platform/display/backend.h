// Inside platform/ only: the display backend behind the graphics device,
// the input services and the clock. One small table, two implementations
// (sdl, headless), chosen by KIRV_DISPLAY when the platform first needs it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/input/input.h"

struct DisplayBackend {
  const char* name;
  bool (*openDisplay)(std::string& error);  // show the screen (window or nothing)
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

DisplayBackend& Backend();
// Called by every clock, mouse and keyboard read: advances virtual time by
// 1 ms when headless and polls the backend (idle when nothing changed).
void PlatformTick(bool idle);

// ---- The PC keyboard's codes (both backends) -----------------------------------
// KeyStroke (input.h): what the BIOS puts in the type-ahead buffer for a key.
enum KeyModifier { kKeyShift = 1, kKeyCtrl = 2, kKeyAlt = 4 };
enum class NamedKey {
  Esc, Enter, Backspace, Tab, Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
};
// `c` is a printable character as it appears typed (so 'A' and '!' already
// carry Shift). False when the PC keyboard gives no keystroke for the
// combination (Ctrl+1, for one).
bool StrokeForCharacter(char c, int modifiers, KeyStroke& out);
bool StrokeForNamedKey(NamedKey key, int modifiers, KeyStroke& out);
// The unshifted US key cap that carries `c` ('A' -> 'a', '!' -> '1'), or 0.
char UnshiftedKeyOf(char c);

// ---- Screen snapshots --------------------------------------------------------------
// Writes what a person sees now (RenderVisible) as an RGB PNG.
bool WriteScreenPng(const std::string& path, std::string& error);
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string& error);

// ---- Backend selection (tests) -----------------------------------------------------
// Uses the named backend from now on ("headless" or "sdl"), as if KIRV_DISPLAY
// had named it.
void SelectBackend(const char* name);

// ---- The two backends ----------------------------------------------------------------
DisplayBackend& HeadlessBackend();
DisplayBackend& SdlBackend();

// The headless display's virtual clock and script, started again (tests):
// time 0 at startOfDayMs past midnight, the script's events still to come.
struct Script;
void ResetHeadless(int64_t startOfDayMs, const Script* script);
// Virtual ms since start.
int64_t HeadlessNowMs();

// The keystroke of an SDL key press (SDL_Scancode, SDL_Keymod as ints, so
// that this header stays free of SDL). False for keys the PC does not report.
bool StrokeForSdlKey(int scancode, int modifiers, KeyStroke& out);
