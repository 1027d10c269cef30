// SDL key presses as the PC keyboard reports them: the physical key (a US
// layout, as a DOS machine without a keyboard driver sees it), Shift, Caps
// Lock, Num Lock, Ctrl and Alt.
#include <SDL.h>

#include <cctype>

#include "platform/display/sdl/sdl.h"
#include "platform/input/key_codes.h"

namespace {

// Unshifted characters of the main block, indexed by SDL scancode.
char MainBlockCharacter(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<char>('a' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_NONUSHASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    default: return 0;
  }
}

bool NamedKeyOf(int sc, NamedKey& key) {
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (sc - SDL_SCANCODE_F1));
    return true;
  }
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: key = NamedKey::Esc; return true;
    case SDL_SCANCODE_RETURN: key = NamedKey::Enter; return true;
    case SDL_SCANCODE_BACKSPACE: key = NamedKey::Backspace; return true;
    case SDL_SCANCODE_TAB: key = NamedKey::Tab; return true;
    case SDL_SCANCODE_SPACE: key = NamedKey::Space; return true;
    case SDL_SCANCODE_UP: key = NamedKey::Up; return true;
    case SDL_SCANCODE_DOWN: key = NamedKey::Down; return true;
    case SDL_SCANCODE_LEFT: key = NamedKey::Left; return true;
    case SDL_SCANCODE_RIGHT: key = NamedKey::Right; return true;
    case SDL_SCANCODE_HOME: key = NamedKey::Home; return true;
    case SDL_SCANCODE_END: key = NamedKey::End; return true;
    case SDL_SCANCODE_PAGEUP: key = NamedKey::PgUp; return true;
    case SDL_SCANCODE_PAGEDOWN: key = NamedKey::PgDn; return true;
    case SDL_SCANCODE_INSERT: key = NamedKey::Ins; return true;
    case SDL_SCANCODE_DELETE: key = NamedKey::Del; return true;
    default: return false;
  }
}

// The number pad: with Num Lock or Shift (not both) its digits, otherwise
// the cursor keys printed on it; its 5 has no cursor key, only a Ctrl code.
struct PadKey { int sc; char digit; uint8_t scan; bool hasCursor; NamedKey cursor; };
constexpr PadKey kPad[] = {
    {SDL_SCANCODE_KP_7, '7', 71, true, NamedKey::Home},  {SDL_SCANCODE_KP_8, '8', 72, true, NamedKey::Up},
    {SDL_SCANCODE_KP_9, '9', 73, true, NamedKey::PgUp},  {SDL_SCANCODE_KP_4, '4', 75, true, NamedKey::Left},
    {SDL_SCANCODE_KP_5, '5', 76, false, NamedKey::Up},   {SDL_SCANCODE_KP_6, '6', 77, true, NamedKey::Right},
    {SDL_SCANCODE_KP_1, '1', 79, true, NamedKey::End},   {SDL_SCANCODE_KP_2, '2', 80, true, NamedKey::Down},
    {SDL_SCANCODE_KP_3, '3', 81, true, NamedKey::PgDn},  {SDL_SCANCODE_KP_0, '0', 82, true, NamedKey::Ins},
    {SDL_SCANCODE_KP_PERIOD, '.', 83, true, NamedKey::Del},
};
constexpr KeyStroke kCtrlPad5 = {0, 143};

// The pad's operator keys and its Enter, which the BIOS tells apart from the
// main block's keys only with Ctrl and Alt.
struct PadOperator { int sc; KeyStroke plain, ctrl, alt; };
constexpr PadOperator kPadOperators[] = {
    {SDL_SCANCODE_KP_DIVIDE, {'/', 53}, {0, 149}, {0, 164}},
    {SDL_SCANCODE_KP_MULTIPLY, {'*', 55}, {0, 150}, {0, 55}},
    {SDL_SCANCODE_KP_MINUS, {'-', 74}, {0, 142}, {0, 74}},
    {SDL_SCANCODE_KP_PLUS, {'+', 78}, {0, 144}, {0, 78}},
    {SDL_SCANCODE_KP_ENTER, {13, 28}, {10, 28}, {0, 166}},
};

}  // namespace

bool StrokeForSdlKey(int sc, int sdlMod, KeyStroke& out) {
  int modifiers = 0;
  if (sdlMod & KMOD_SHIFT) modifiers |= kKeyShift;
  if (sdlMod & KMOD_CTRL) modifiers |= kKeyCtrl;
  if (sdlMod & KMOD_ALT) modifiers |= kKeyAlt;

  NamedKey named;
  if (NamedKeyOf(sc, named)) return StrokeForNamedKey(named, modifiers, out);

  if (char c = MainBlockCharacter(sc)) {
    if (c >= 'a' && c <= 'z' && (sdlMod & KMOD_CAPS)) {
      // Caps Lock inverts Shift for letters only.
      bool upper = !(modifiers & kKeyShift);
      return StrokeForCharacter(upper ? static_cast<char>(std::toupper(c)) : c, modifiers & ~kKeyShift, out);
    }
    return StrokeForCharacter(c, modifiers, out);
  }

  for (const PadKey& p : kPad) {
    if (p.sc != sc) continue;
    bool digits = ((sdlMod & KMOD_NUM) != 0) != ((modifiers & kKeyShift) != 0);
    if (digits && !(modifiers & (kKeyCtrl | kKeyAlt))) {
      out = {static_cast<uint8_t>(p.digit), p.scan};
      return true;
    }
    if (!p.hasCursor) {
      if (!(modifiers & kKeyCtrl) || (modifiers & kKeyAlt)) return false;
      out = kCtrlPad5;
      return true;
    }
    return StrokeForNamedKey(p.cursor, modifiers & ~kKeyShift, out);
  }
  for (const PadOperator& o : kPadOperators) {
    if (o.sc != sc) continue;
    out = (modifiers & kKeyAlt) ? o.alt : (modifiers & kKeyCtrl) ? o.ctrl : o.plain;
    return true;
  }
  return false;
}
