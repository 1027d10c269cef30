// Physical keys as the PC keyboard reports them: a US layout, as a DOS
// machine without a keyboard driver sees it, with Shift, Caps Lock, Num
// Lock, Ctrl and Alt. Keys are named by their USB usage (SDL's scancodes
// are these numbers) or by the browser's KeyboardEvent.code, so that the
// window and the browser give the same keystrokes for the same key.
#include <cctype>
#include <cstring>

#include "platform/input/key_codes.h"

namespace {

// USB HID keyboard usages (page 7).
enum Usage : int {
  kA = 4, kZ = 29, k1 = 30, k9 = 38, k0 = 39,
  kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44,
  kMinus = 45, kEquals = 46, kLeftBracket = 47, kRightBracket = 48, kBackslash = 49,
  kNonUsHash = 50, kSemicolon = 51, kApostrophe = 52, kGrave = 53, kComma = 54,
  kPeriod = 55, kSlash = 56, kF1 = 58, kF12 = 69,
  kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78,
  kRight = 79, kLeft = 80, kDown = 81, kUp = 82,
  kPadDivide = 84, kPadMultiply = 85, kPadMinus = 86, kPadPlus = 87, kPadEnter = 88,
  kPad1 = 89, kPad2, kPad3, kPad4, kPad5, kPad6, kPad7, kPad8, kPad9, kPad0, kPadPeriod,
};

// Unshifted characters of the main block.
char MainBlockCharacter(int usage) {
  if (usage >= kA && usage <= kZ) return static_cast<char>('a' + (usage - kA));
  if (usage >= k1 && usage <= k9) return static_cast<char>('1' + (usage - k1));
  switch (usage) {
    case k0: return '0';
    case kMinus: return '-';
    case kEquals: return '=';
    case kLeftBracket: return '[';
    case kRightBracket: return ']';
    case kBackslash: return '\\';
    case kNonUsHash: return '\\';
    case kSemicolon: return ';';
    case kApostrophe: return '\'';
    case kGrave: return '`';
    case kComma: return ',';
    case kPeriod: return '.';
    case kSlash: return '/';
    default: return 0;
  }
}

bool NamedKeyOf(int usage, NamedKey& key) {
  if (usage >= kF1 && usage <= kF12) {
    key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (usage - kF1));
    return true;
  }
  switch (usage) {
    case kEscape: key = NamedKey::Esc; return true;
    case kReturn: key = NamedKey::Enter; return true;
    case kBackspace: key = NamedKey::Backspace; return true;
    case kTab: key = NamedKey::Tab; return true;
    case kSpace: key = NamedKey::Space; return true;
    case kUp: key = NamedKey::Up; return true;
    case kDown: key = NamedKey::Down; return true;
    case kLeft: key = NamedKey::Left; return true;
    case kRight: key = NamedKey::Right; return true;
    case kHome: key = NamedKey::Home; return true;
    case kEnd: key = NamedKey::End; return true;
    case kPageUp: key = NamedKey::PgUp; return true;
    case kPageDown: key = NamedKey::PgDn; return true;
    case kInsert: key = NamedKey::Ins; return true;
    case kDelete: key = NamedKey::Del; return true;
    default: return false;
  }
}

// The number pad: with Num Lock or Shift (not both) its digits, otherwise
// the cursor keys printed on it; its 5 has no cursor key, only a Ctrl code.
struct PadKey { int usage; char digit; uint8_t scan; bool hasCursor; NamedKey cursor; };
constexpr PadKey kPad[] = {
    {kPad7, '7', 71, true, NamedKey::Home},  {kPad8, '8', 72, true, NamedKey::Up},
    {kPad9, '9', 73, true, NamedKey::PgUp},  {kPad4, '4', 75, true, NamedKey::Left},
    {kPad5, '5', 76, false, NamedKey::Up},   {kPad6, '6', 77, true, NamedKey::Right},
    {kPad1, '1', 79, true, NamedKey::End},   {kPad2, '2', 80, true, NamedKey::Down},
    {kPad3, '3', 81, true, NamedKey::PgDn},  {kPad0, '0', 82, true, NamedKey::Ins},
    {kPadPeriod, '.', 83, true, NamedKey::Del},
};
constexpr KeyStroke kCtrlPad5 = {0, 143};

// The pad's operator keys and its Enter, which the BIOS tells apart from the
// main block's keys only with Ctrl and Alt.
struct PadOperator { int usage; KeyStroke plain, ctrl, alt; };
constexpr PadOperator kPadOperators[] = {
    {kPadDivide, {'/', 53}, {0, 149}, {0, 164}},
    {kPadMultiply, {'*', 55}, {0, 150}, {0, 55}},
    {kPadMinus, {'-', 74}, {0, 142}, {0, 74}},
    {kPadPlus, {'+', 78}, {0, 144}, {0, 78}},
    {kPadEnter, {13, 28}, {10, 28}, {0, 166}},
};

// The browser's names of the keys above (KeyboardEvent.code).
struct CodeName { const char* code; int usage; };
constexpr CodeName kCodeNames[] = {
    {"Enter", kReturn}, {"Escape", kEscape}, {"Backspace", kBackspace}, {"Tab", kTab},
    {"Space", kSpace}, {"Minus", kMinus}, {"Equal", kEquals}, {"BracketLeft", kLeftBracket},
    {"BracketRight", kRightBracket}, {"Backslash", kBackslash}, {"Semicolon", kSemicolon},
    {"Quote", kApostrophe}, {"Backquote", kGrave}, {"Comma", kComma}, {"Period", kPeriod},
    {"Slash", kSlash}, {"Insert", kInsert}, {"Home", kHome},
    {"PageUp", kPageUp}, {"Delete", kDelete}, {"End", kEnd}, {"PageDown", kPageDown},
    {"ArrowRight", kRight}, {"ArrowLeft", kLeft}, {"ArrowDown", kDown}, {"ArrowUp", kUp},
    {"NumpadDivide", kPadDivide}, {"NumpadMultiply", kPadMultiply}, {"NumpadSubtract", kPadMinus},
    {"NumpadAdd", kPadPlus}, {"NumpadEnter", kPadEnter}, {"NumpadDecimal", kPadPeriod},
    {"Numpad0", kPad0},
};

}  // namespace

bool StrokeForPhysicalKey(int usage, int modifiers, KeyStroke& out) {
  const int locks = modifiers;
  modifiers &= kKeyShift | kKeyCtrl | kKeyAlt;

  NamedKey named;
  if (NamedKeyOf(usage, named)) return StrokeForNamedKey(named, modifiers, out);

  if (char c = MainBlockCharacter(usage)) {
    if (c >= 'a' && c <= 'z' && (locks & kKeyCapsLock)) {
      // Caps Lock inverts Shift for letters only.
      bool upper = !(modifiers & kKeyShift);
      return StrokeForCharacter(upper ? static_cast<char>(std::toupper(c)) : c, modifiers & ~kKeyShift, out);
    }
    return StrokeForCharacter(c, modifiers, out);
  }

  for (const PadKey& p : kPad) {
    if (p.usage != usage) continue;
    bool digits = ((locks & kKeyNumLock) != 0) != ((modifiers & kKeyShift) != 0);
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
    if (o.usage != usage) continue;
    out = (modifiers & kKeyAlt) ? o.alt : (modifiers & kKeyCtrl) ? o.ctrl : o.plain;
    return true;
  }
  return false;
}

int PhysicalKeyOfCode(std::string_view code) {
  auto suffix = [&](const char* prefix) -> int {
    size_t n = std::strlen(prefix);
    if (code.size() != n + 1 || code.substr(0, n) != prefix) return -1;
    return code[n];
  };
  if (int c = suffix("Key"); c >= 'A' && c <= 'Z') return kA + (c - 'A');
  if (int c = suffix("Digit"); c >= '1' && c <= '9') return k1 + (c - '1');
  if (code == "Digit0") return k0;
  if (int c = suffix("Numpad"); c >= '1' && c <= '9') return kPad1 + (c - '1');
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? kF1 + n - 1 : 0;
  }
  for (const CodeName& name : kCodeNames)
    if (code == name.code) return name.usage;
  return 0;
}
