// The PC keyboard's (character, scan code) pairs for the keys that the
// window and the headless script can press, as the BIOS reports them for a
// US keyboard; shared by both backends so that the same keys give the same
// codes. Alt wins over Ctrl, Ctrl over Shift, as on the PC.
#pragma once
#include <string_view>

#include "platform/input/input.h"

enum KeyModifier { kKeyShift = 1, kKeyCtrl = 2, kKeyAlt = 4, kKeyCapsLock = 8, kKeyNumLock = 16 };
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

// A physical key by its USB usage (SDL's scancodes are these numbers) on a
// US layout, with the modifiers and the Caps Lock and Num Lock states in
// `modifiers`. False for keys the PC does not report (the modifiers alone).
bool StrokeForPhysicalKey(int usage, int modifiers, KeyStroke& out);
// The USB usage of a browser's KeyboardEvent.code ("KeyA", "Numpad7",
// "Escape"), 0 for a key that gives no keystroke.
int PhysicalKeyOfCode(std::string_view code);
