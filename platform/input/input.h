// The mouse service and the keyboard, as the DOS mouse driver and the BIOS
// gave them. Both backends feed them through the Feed* functions; the
// programs only read them. Every read polls the backend, which yields the
// processor when nothing is new, so no loop of the programs spins a core.
// Setting the position or the limits tells the backend where the pointer
// is, so that a window moves the host pointer there.
#pragma once
#include <cstdint>

// ---- Mouse service -------------------------------------------------------------
// Buttons: bit 0 (1) left, bit 1 (2) right, bit 2 (4) middle. A press stays
// in the bits until one read has seen it, so a click between two reads is
// not lost. Positions are screen pixels, always inside the limits.
// True when a mouse is present (sdl: always; headless: with a script). The
// reset puts the pointer at (320, 240) and the limits on the whole screen.
bool MouseReset();
void MouseRead(int& buttons, int& x, int& y);
void MouseSetPosition(int x, int y);
// A reversed range is taken the right way round; the pointer moves inside.
void MouseSetLimitsX(int minX, int maxX);
void MouseSetLimitsY(int minY, int maxY);
// Presses of one button (0 left, 1 right, 2 middle) since the last such question.
int MousePressCount(int button);

// ---- Keyboard ------------------------------------------------------------------
// A 15-keystroke type-ahead buffer of (character, scan code) words: a
// character (0 for keys without one) and a set-1 scan code (e.g. F10 = 68).
struct KeyStroke { uint8_t character = 0, scanCode = 0; };
bool KeyWaiting();
// The next keystroke, whole; waits for one when none is there. A key without
// a character is taken with its scan code, so that it never leaves a second
// code behind for the next reader to take as a typed character.
KeyStroke ReadKeyStroke();
// The character of the next keystroke, or 0 for a key without one (its scan
// code goes with it).
int ReadKey();
void KeyboardFlush();

// ---- Feeding (backends only) ----------------------------------------------------
void FeedMouseMotion(int dx, int dy);       // relative motion, kept in the limits
void FeedMouseAbsolute(int x, int y);       // scripted or host position, kept in the limits
void MousePosition(int& x, int& y);         // where the pointer is now (no tick)
void FeedMouseButton(int button, bool down);
void FeedKey(uint8_t character, uint8_t scanCode);  // dropped when the buffer is full
void SetMousePresent(bool present);
void ResetInputState();                     // for tests: as at start, presence kept
