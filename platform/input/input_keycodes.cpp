// The PC keyboard's (character, scan code) pairs for the keys the backends
// and the script can press, as the BIOS reports them for a US keyboard.
// Alt wins over Ctrl, Ctrl over Shift, as on the PC.
#include "platform/input/key_codes.h"

#include <cstring>

namespace {

// Key caps in scan code order with their shifted characters.
struct KeyCap { char plain, shifted; uint8_t scan; };
// Scan codes missing from the run, such as 14, 15 and 28, belong to keys without a printed
// character; CodesOf gives those.
constexpr KeyCap kKeyCaps[] = {
    {'1', '!', 2},  {'2', '@', 3},  {'3', '#', 4},   {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},  {'7', '&', 8},  {'8', '*', 9},   {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12}, {'=', '+', 13}, {'q', 'Q', 16},  {'w', 'W', 17}, {'e', 'E', 18},
    {'r', 'R', 19}, {'t', 'T', 20}, {'y', 'Y', 21},  {'u', 'U', 22}, {'i', 'I', 23},
    {'o', 'O', 24}, {'p', 'P', 25}, {'[', '{', 26},  {']', '}', 27}, {'a', 'A', 30},
    {'s', 'S', 31}, {'d', 'D', 32}, {'f', 'F', 33},  {'g', 'G', 34}, {'h', 'H', 35},
    {'j', 'J', 36}, {'k', 'K', 37}, {'l', 'L', 38},  {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41}, {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46},
    {'v', 'V', 47}, {'b', 'B', 48}, {'n', 'N', 49},  {'m', 'M', 50}, {',', '<', 51},
    {'.', '>', 52}, {'/', '?', 53}, {' ', ' ', 57},
};

// Finds the key that types c and whether it needs Shift: 'a' and 'A' both give scan code 30, with
// shifted false and true. The plain character is tested first, so the space, equal in both
// columns, counts as unshifted.
const KeyCap* FindCap(char c, bool& shifted) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == c) { shifted = false; return &cap; }
    if (cap.shifted == c) { shifted = true; return &cap; }
  }
  return nullptr;
}

// Ctrl combinations that give a character besides the letters' 1..26.
struct CtrlCode { char plain; uint8_t character; };
// Looked up by the key's unshifted character, so '^' finds the entry of '6'. The 0 for '2' is a
// real result: the keystroke is still told by its scan code, 3.
constexpr CtrlCode kCtrlCodes[] = {
    {'[', 27}, {']', 29}, {'\\', 28}, {'-', 31}, {'6', 30}, {'2', 0}, {' ', 32},
};

// One keystroke for each modifier state; a scan code of 0 means there is none.
struct NamedCodes { KeyStroke plain, shift, ctrl, alt; };

NamedCodes CodesOf(NamedKey key) {
  auto same = [](uint8_t ch, uint8_t scan) { return KeyStroke{ch, scan}; };
  switch (key) {
    case NamedKey::Esc: return {same(27, 1), same(27, 1), same(27, 1), same(0, 1)};
    case NamedKey::Enter: return {same(13, 28), same(13, 28), same(10, 28), same(0, 28)};
    case NamedKey::Backspace: return {same(8, 14), same(8, 14), same(127, 14), same(0, 14)};
    case NamedKey::Tab: return {same(9, 15), same(0, 15), same(0, 148), same(0, 165)};
    case NamedKey::Space: return {same(32, 57), same(32, 57), same(32, 57), same(32, 57)};
    default: break;
  }
  if (key >= NamedKey::F1 && key <= NamedKey::F10) {
    // Relies on F1 to F10 being consecutive in NamedKey. F10 gives i = 9, hence 68 plain, 93 with
    // Shift, 103 with Ctrl and 113 with Alt.
    uint8_t i = static_cast<uint8_t>(static_cast<int>(key) - static_cast<int>(NamedKey::F1));
    return {same(0, 59 + i), same(0, 84 + i), same(0, 94 + i), same(0, 104 + i)};
  }
  // F11 and F12 lie outside those runs, and their codes alternate, so they are written out.
  if (key == NamedKey::F11) return {same(0, 133), same(0, 135), same(0, 137), same(0, 139)};
  if (key == NamedKey::F12) return {same(0, 134), same(0, 136), same(0, 138), same(0, 140)};
  // The cursor block: Shift gives the plain code.
  struct Cursor { NamedKey key; uint8_t plain, ctrl, alt; };
  static constexpr Cursor kCursor[] = {
      {NamedKey::Home, 71, 119, 151}, {NamedKey::Up, 72, 141, 152},
      {NamedKey::PgUp, 73, 132, 153}, {NamedKey::Left, 75, 115, 155},
      {NamedKey::Right, 77, 116, 157}, {NamedKey::End, 79, 117, 159},
      {NamedKey::Down, 80, 145, 160}, {NamedKey::PgDn, 81, 118, 161},
      {NamedKey::Ins, 82, 146, 162}, {NamedKey::Del, 83, 147, 163},
  };
  for (const Cursor& c : kCursor)
    if (c.key == key) return {same(0, c.plain), same(0, c.plain), same(0, c.ctrl), same(0, c.alt)};
  // All scan codes are 0 here, which StrokeForNamedKey turns into false.
  return {};
}

}  // namespace

// Gives '1' for '!' and 'a' for 'A', and 0 for a character that no key in the table types.
char UnshiftedKeyOf(char c) {
  bool shifted = false;
  const KeyCap* cap = FindCap(c, shifted);
  return cap ? cap->plain : 0;
}

// Works from the character, not the key, so c may itself be a shifted one. out is written only
// when the result is true.
bool StrokeForCharacter(char c, int modifiers, KeyStroke& out) {
  bool shifted = false;
  const KeyCap* cap = FindCap(c, shifted);
  if (!cap) return false;
  // Judged by the plain character, so 'A' counts as a letter as well.
  bool letter = cap->plain >= 'a' && cap->plain <= 'z';
  if (modifiers & kKeyAlt) {
    if (cap->plain == ' ') { out = {32, 57}; return true; }
    if (letter) { out = {0, cap->scan}; return true; }
    // The '5' key has scan code 6 and so gives 124.
    if (cap->scan >= 2 && cap->scan <= 13) {  // digits, '-' and '=': 120..131
      out = {0, static_cast<uint8_t>(cap->scan + 118)};
      return true;
    }
    if (std::strchr("[];'`\\,./", cap->plain)) { out = {0, cap->scan}; return true; }
    return false;
  }
  if (modifiers & kKeyCtrl) {
    // Ctrl+C gives 'c' - 'a' + 1 = 3, for 'C' as for 'c'.
    if (letter) { out = {static_cast<uint8_t>(cap->plain - 'a' + 1), cap->scan}; return true; }
    for (const CtrlCode& code : kCtrlCodes)
      if (code.plain == cap->plain) { out = {code.character, cap->scan}; return true; }
    // Other keys, such as '5' or ';', give no keystroke with Ctrl.
    return false;
  }
  // Shift can only turn shifting on: 'A' stays 'A' without it, and '1' becomes '!' with it.
  if (modifiers & kKeyShift) shifted = true;
  out = {static_cast<uint8_t>(shifted ? cap->shifted : cap->plain), cap->scan};
  return true;
}

bool StrokeForNamedKey(NamedKey key, int modifiers, KeyStroke& out) {
  NamedCodes codes = CodesOf(key);
  if (modifiers & kKeyAlt) out = codes.alt;
  else if (modifiers & kKeyCtrl) out = codes.ctrl;
  else if (modifiers & kKeyShift) out = codes.shift;
  else out = codes.plain;
  // Unlike StrokeForCharacter, this has already overwritten out when it returns false.
  return out.scanCode != 0;
}
