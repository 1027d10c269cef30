// Key names and host keys become the PC's (character, scan code) pairs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/sdl/sdl.h"
#include "platform/display/headless/script.h"
#include "platform/input/key_codes.h"
#include "tests/support/paths.h"

namespace {

// One key name and the pair it must give. The character is 0 where the key has none, and the scan
// code alone then tells it.
struct KeyCase { const char* name; int character, scan; };

TEST(KeyCodes, ScriptKeyNames) {
  // The table shows the rules by example. Ctrl with a letter gives its place in the alphabet, so
  // Ctrl+Z is 26, while Alt with a letter clears the character and keeps the scan code. F1 to F10
  // run on from 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, so Alt+F10 is 104 + 9 =
  // 113; F11 and F12 have codes of their own from 133. Alt outranks Ctrl: Ctrl+Alt+a is 0, 30 and
  // not 1, 30.
  const KeyCase cases[] = {
      {"a", 'a', 30},          {"A", 'A', 30},           {"Shift+a", 'A', 30},
      {"z", 'z', 44},          {"1", '1', 2},            {"0", '0', 11},
      {"!", '!', 2},           {"Shift+1", '!', 2},      {"/", '/', 53},
      {"?", '?', 53},          {"space", ' ', 57},       {"#", '#', 4},
      {"+", '+', 13},          {"Shift++", '+', 13},     {"Ctrl+a", 1, 30},
      {"Ctrl+Z", 26, 44},      {"Ctrl+[", 27, 26},       {"Alt+x", 0, 45},
      {"Alt+1", 0, 120},       {"Alt+=", 0, 131},        {"Esc", 27, 1},
      {"Enter", 13, 28},       {"Ctrl+Enter", 10, 28},   {"Backspace", 8, 14},
      {"Tab", 9, 15},          {"Shift+Tab", 0, 15},     {"Ctrl+Tab", 0, 148},
      {"F1", 0, 59},           {"F10", 0, 68},           {"F11", 0, 133},
      {"F12", 0, 134},         {"Shift+F1", 0, 84},      {"Shift+F12", 0, 136},
      {"Ctrl+F1", 0, 94},      {"Ctrl+F11", 0, 137},     {"Alt+F1", 0, 104},
      {"Alt+F10", 0, 113},     {"Alt+F12", 0, 140},      {"Up", 0, 72},
      {"Down", 0, 80},         {"Left", 0, 75},          {"Right", 0, 77},
      {"Home", 0, 71},         {"End", 0, 79},           {"PgUp", 0, 73},
      {"PgDn", 0, 81},         {"Ins", 0, 82},           {"Del", 0, 83},
      {"Shift+Up", 0, 72},     {"Ctrl+Left", 0, 115},    {"Ctrl+PgUp", 0, 132},
      {"Alt+Del", 0, 163},     {"Ctrl+Alt+Del", 0, 163}, {"esc", 27, 1},
      // Ctrl and Alt with digits and punctuation, where the PC gives a code.
      {"Ctrl+2", 0, 3},        {"Ctrl+@", 0, 3},         {"Ctrl+6", 30, 7},
      {"Ctrl+^", 30, 7},       {"Ctrl+-", 31, 12},       {"Ctrl+_", 31, 12},
      {"Ctrl+]", 29, 27},      {"Ctrl+\\", 28, 43},      {"Ctrl+Shift+[", 27, 26},
      {"Ctrl+Backspace", 127, 14}, {"Ctrl+space", 32, 57}, {"Alt+space", 32, 57},
      {"Alt+Enter", 0, 28},    {"Alt+Esc", 0, 1},        {"Alt+Backspace", 0, 14},
      {"Alt+Tab", 0, 165},     {"Alt+[", 0, 26},         {"Alt+/", 0, 53},
      {"Alt+-", 0, 130},       {"Alt+!", 0, 120},        {"Ctrl+Alt+a", 0, 30},
      {"Ctrl+Shift+a", 1, 30}, {"Ctrl+Alt+1", 0, 120},  {"Shift+Ctrl+6", 30, 7},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStroke k;
    // Stops here on a refusal, since k would then hold nothing worth comparing.
    ASSERT_TRUE(ParseKeyName(c.name, k));
    EXPECT_EQ(k.character, c.character);
    EXPECT_EQ(k.scanCode, c.scan);
  }
}

TEST(KeyCodes, HostKeys) {
  struct SdlCase { const char* what; int scancode; int mod; int character, scan; };
  // Here the lock states count too. Caps Lock and Shift cancel out on a letter, and Caps Lock
  // leaves digits alone. On the pad Num Lock decides whether 8 gives '8' or no character, with
  // scan code 72 either way.
  const SdlCase cases[] = {
      {"a", SDL_SCANCODE_A, 0, 'a', 30},
      {"Shift a", SDL_SCANCODE_A, KMOD_LSHIFT, 'A', 30},
      {"Caps a", SDL_SCANCODE_A, KMOD_CAPS, 'A', 30},
      {"Caps Shift a", SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 'a', 30},
      {"Caps 1", SDL_SCANCODE_1, KMOD_CAPS, '1', 2},
      {"Shift 2", SDL_SCANCODE_2, KMOD_LSHIFT, '@', 3},
      {"Ctrl c", SDL_SCANCODE_C, KMOD_LCTRL, 3, 46},
      {"Alt f", SDL_SCANCODE_F, KMOD_LALT, 0, 33},
      {"Enter", SDL_SCANCODE_RETURN, 0, 13, 28},
      {"pad Enter", SDL_SCANCODE_KP_ENTER, 0, 13, 28},
      {"Esc", SDL_SCANCODE_ESCAPE, 0, 27, 1},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, 8, 14},
      {"Tab", SDL_SCANCODE_TAB, 0, 9, 15},
      {"Shift Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, 0, 15},
      {"F1", SDL_SCANCODE_F1, 0, 0, 59},
      {"Shift F1", SDL_SCANCODE_F1, KMOD_LSHIFT, 0, 84},
      {"Ctrl F1", SDL_SCANCODE_F1, KMOD_RCTRL, 0, 94},
      {"Alt F1", SDL_SCANCODE_F1, KMOD_LALT, 0, 104},
      {"F11", SDL_SCANCODE_F11, 0, 0, 133},
      {"Ctrl F11", SDL_SCANCODE_F11, KMOD_LCTRL, 0, 137},
      {"Up", SDL_SCANCODE_UP, 0, 0, 72},
      {"Ctrl Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, 0, 116},
      {"Del", SDL_SCANCODE_DELETE, 0, 0, 83},
      {"pad 8, Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, '8', 72},
      {"pad 8", SDL_SCANCODE_KP_8, 0, 0, 72},
      {"pad . ", SDL_SCANCODE_KP_PERIOD, 0, 0, 83},
      {"pad +", SDL_SCANCODE_KP_PLUS, 0, '+', 78},
      // The pad as the BIOS tells it from the main block: Shift against
      // Num Lock, and its own Ctrl and Alt codes.
      {"Shift pad 8", SDL_SCANCODE_KP_8, KMOD_LSHIFT, '8', 72},
      {"Shift pad 8, Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, 0, 72},
      {"Ctrl pad 7", SDL_SCANCODE_KP_7, KMOD_LCTRL, 0, 119},
      {"pad 5, Num Lock", SDL_SCANCODE_KP_5, KMOD_NUM, '5', 76},
      {"Ctrl pad 5", SDL_SCANCODE_KP_5, KMOD_LCTRL, 0, 143},
      {"Ctrl pad /", SDL_SCANCODE_KP_DIVIDE, KMOD_LCTRL, 0, 149},
      {"Alt pad /", SDL_SCANCODE_KP_DIVIDE, KMOD_LALT, 0, 164},
      {"Ctrl pad *", SDL_SCANCODE_KP_MULTIPLY, KMOD_RCTRL, 0, 150},
      {"Alt pad *", SDL_SCANCODE_KP_MULTIPLY, KMOD_LALT, 0, 55},
      {"Ctrl pad -", SDL_SCANCODE_KP_MINUS, KMOD_LCTRL, 0, 142},
      {"Alt pad -", SDL_SCANCODE_KP_MINUS, KMOD_LALT, 0, 74},
      {"Ctrl pad +", SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, 0, 144},
      {"Alt pad +", SDL_SCANCODE_KP_PLUS, KMOD_LALT, 0, 78},
      {"Ctrl pad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LCTRL, 10, 28},
      {"Alt pad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT, 0, 166},
  };
  for (const SdlCase& c : cases) {
    SCOPED_TRACE(c.what);
    KeyStroke k;
    ASSERT_TRUE(StrokeForSdlKey(c.scancode, c.mod, k));
    EXPECT_EQ(k.character, c.character);
    EXPECT_EQ(k.scanCode, c.scan);
  }
  KeyStroke k;
  EXPECT_FALSE(StrokeForSdlKey(SDL_SCANCODE_LSHIFT, 0, k));   // modifiers alone are no keystroke
  // Ctrl+1, and pad 5 without Num Lock, have no code, so they are refused and not passed on as an
  // empty keystroke.
  EXPECT_FALSE(StrokeForSdlKey(SDL_SCANCODE_1, KMOD_LCTRL, k));
  EXPECT_FALSE(StrokeForSdlKey(SDL_SCANCODE_KP_5, 0, k));
}

// ---- The script and the window agree ----------------------------------------------

struct ModifierSet { const char* prefix; int sdl; };
// The eight combinations of Shift, Ctrl and Alt, each as the prefix of a key name and as the SDL
// mask for the same keys. The two columns have to agree, or the comparison below would press
// different keys on its two sides.
const ModifierSet kModifierSets[] = {
    {"", 0},
    {"Shift+", KMOD_LSHIFT},
    {"Ctrl+", KMOD_LCTRL},
    {"Alt+", KMOD_LALT},
    {"Ctrl+Shift+", KMOD_LCTRL | KMOD_LSHIFT},
    {"Alt+Shift+", KMOD_LALT | KMOD_LSHIFT},
    {"Ctrl+Alt+", KMOD_LCTRL | KMOD_LALT},
    {"Ctrl+Alt+Shift+", KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT},
};

// Every key of the main block and every named key, with every set of
// modifiers: the script's key name and the window's key press give the same
// keystroke, or both none.
TEST(KeyCodes, ScriptAndWindowGiveTheSameKeystrokes) {
  // Holds the name as a bare pointer, so the text must outlive the list; literals and static
  // arrays do.
  struct HostKey { const char* name; int scancode; };
  std::vector<HostKey> keys = {
      {"Esc", SDL_SCANCODE_ESCAPE}, {"Enter", SDL_SCANCODE_RETURN}, {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},    {"space", SDL_SCANCODE_SPACE},  {"Up", SDL_SCANCODE_UP},
      {"Down", SDL_SCANCODE_DOWN},  {"Left", SDL_SCANCODE_LEFT},    {"Right", SDL_SCANCODE_RIGHT},
      {"Home", SDL_SCANCODE_HOME},  {"End", SDL_SCANCODE_END},      {"PgUp", SDL_SCANCODE_PAGEUP},
      {"PgDn", SDL_SCANCODE_PAGEDOWN}, {"Ins", SDL_SCANCODE_INSERT}, {"Del", SDL_SCANCODE_DELETE},
      {"-", SDL_SCANCODE_MINUS},    {"=", SDL_SCANCODE_EQUALS},     {"[", SDL_SCANCODE_LEFTBRACKET},
      {"]", SDL_SCANCODE_RIGHTBRACKET}, {"\\", SDL_SCANCODE_BACKSLASH}, {";", SDL_SCANCODE_SEMICOLON},
      {"'", SDL_SCANCODE_APOSTROPHE}, {"`", SDL_SCANCODE_GRAVE},    {",", SDL_SCANCODE_COMMA},
      {".", SDL_SCANCODE_PERIOD},   {"/", SDL_SCANCODE_SLASH},      {"0", SDL_SCANCODE_0},
  };
  static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
  // SDL numbers F1 to F12 in sequence, so adding i reaches the right key.
  for (int i = 0; i < 12; ++i) keys.push_back({kFunctionKeys[i], SDL_SCANCODE_F1 + i});
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // SDL puts 0 after 9, so this run covers 1 to 9 and "0" stands in the table above.
  for (int i = 0; i < 9; ++i) keys.push_back({kDigits[i], SDL_SCANCODE_1 + i});
  // Static for the pointers kept in keys, and also for its zero fill: only the first byte of each
  // pair is set, and the second ends the string.
  static char letters[26][2];
  for (int i = 0; i < 26; ++i) {
    letters[i][0] = static_cast<char>('a' + i);
    keys.push_back({letters[i], SDL_SCANCODE_A + i});
  }
  for (const HostKey& key : keys)
    for (const ModifierSet& m : kModifierSets) {
      std::string name = std::string(m.prefix) + key.name;
      SCOPED_TRACE(name);
      KeyStroke script, window;
      bool scripted = ParseKeyName(name, script);
      // Compares the two answers first: a combination that only one side refuses fails here. Where
      // both refuse, there is no keystroke to compare.
      ASSERT_EQ(scripted, StrokeForSdlKey(key.scancode, m.sdl, window));
      if (!scripted) continue;
      EXPECT_EQ(script.character, window.character);
      EXPECT_EQ(script.scanCode, window.scanCode);
    }
}

// ---- What the README says the script refuses --------------------------------------

// The code spans of a Markdown text: `x` and ``x`` (one space inside each
// end of the doubled form is not part of it).
std::vector<std::string> CodeSpans(const std::string& text) {
  std::vector<std::string> spans;
  size_t i = 0;
  while ((i = text.find('`', i)) != std::string::npos) {
    // A doubled fence lets a span contain a backtick itself; the closing fence must then be
    // doubled as well.
    size_t ticks = text.compare(i, 2, "``") == 0 ? 2 : 1;
    std::string fence(ticks, '`');
    size_t end = text.find(fence, i + ticks);
    // An unclosed fence ends the scan, and the spans found so far are returned.
    if (end == std::string::npos) break;
    std::string span = text.substr(i + ticks, end - i - ticks);
    // With the fences off, a doubled span around a lone backtick is space, backtick, space; this
    // leaves the backtick.
    if (ticks == 2 && span.size() >= 2 && span.front() == ' ' && span.back() == ' ') span = span.substr(1, span.size() - 2);
    spans.push_back(span);
    // Goes past the closing fence, which would otherwise be taken for the next opening one.
    i = end + ticks;
  }
  return spans;
}

// The README's paragraph of refused combinations names exactly the
// characters the script refuses with Ctrl; with any other modifiers every
// character and every named key is taken.
TEST(KeyCodes, TheReadmeListsEveryRefusedCombination) {
  std::ifstream in(SourcePath("README.md"));
  std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The leading newline ties the phrase to the start of a line, so a mention in the middle of a
  // line isn't found.
  size_t start = readme.find("\nRefused as malformed lines");
  ASSERT_NE(start, std::string::npos) << "the README lists the refused combinations";
  size_t end = readme.find("\n\n", start + 1);
  // The paragraph ends at the next blank line. If there is none, end is npos and substr takes the
  // rest of the text.
  std::string paragraph = readme.substr(start, end - start);
  std::set<char> listed;
  for (const std::string& span : CodeSpans(paragraph)) {
    if (span.rfind("Ctrl+", 0) == 0) continue;   // an example such as Ctrl+1
    // One span may list several characters with spaces between them, so it is taken apart and the
    // spaces are left out.
    for (char c : span)
      if (c != ' ') listed.insert(c);
  }
  // Fixes the size of the list, so a stray code span in the paragraph or a lost character shows up
  // here.
  EXPECT_EQ(listed.size(), 30u);
  // The printable ASCII characters except the space, which has a name of its own.
  for (int c = 33; c <= 126; ++c)
    for (const ModifierSet& m : kModifierSets) {
      std::string name = std::string(m.prefix) + char(c);
      KeyStroke k;
      // Also true for Ctrl+Shift. Alt lifts the refusal: Ctrl+1 gives nothing, but Ctrl+Alt+1
      // gives scan code 120.
      bool ctrlAlone = std::string_view(m.prefix).find("Ctrl") != std::string_view::npos &&
                       std::string_view(m.prefix).find("Alt") == std::string_view::npos;
      // Tests both directions at once: a listed character must be refused with Ctrl, and an
      // unlisted one must be taken.
      EXPECT_EQ(ParseKeyName(name, k), !(ctrlAlone && listed.count(char(c)))) << name;
    }
  // Named keys have no exceptions, so the nine here must parse under each of the eight modifier
  // sets.
  for (const ModifierSet& m : kModifierSets)
    for (const char* named : {"Esc", "Enter", "Backspace", "Tab", "space", "F1", "F11", "Up", "Del"}) {
      KeyStroke k;
      EXPECT_TRUE(ParseKeyName(std::string(m.prefix) + named, k)) << m.prefix << named;
    }
}

// ---- The browser and the window agree -----------------------------------------------

// Every key the PC has, by the browser's name for it, with every set of
// modifiers and lock states: the same keystroke as the window's key press.
TEST(KeyCodes, BrowserAndWindowGiveTheSameKeystrokes) {
  // Owns its text, unlike HostKey above, because many of the codes are put together in the loops
  // below.
  struct BrowserKey { std::string code; int scancode; };
  std::vector<BrowserKey> keys = {
      {"Escape", SDL_SCANCODE_ESCAPE}, {"Enter", SDL_SCANCODE_RETURN}, {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB}, {"Space", SDL_SCANCODE_SPACE}, {"ArrowUp", SDL_SCANCODE_UP},
      {"ArrowDown", SDL_SCANCODE_DOWN}, {"ArrowLeft", SDL_SCANCODE_LEFT}, {"ArrowRight", SDL_SCANCODE_RIGHT},
      {"Home", SDL_SCANCODE_HOME}, {"End", SDL_SCANCODE_END}, {"PageUp", SDL_SCANCODE_PAGEUP},
      {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"Insert", SDL_SCANCODE_INSERT}, {"Delete", SDL_SCANCODE_DELETE},
      {"Minus", SDL_SCANCODE_MINUS}, {"Equal", SDL_SCANCODE_EQUALS}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Semicolon", SDL_SCANCODE_SEMICOLON}, {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"Backquote", SDL_SCANCODE_GRAVE}, {"Comma", SDL_SCANCODE_COMMA}, {"Period", SDL_SCANCODE_PERIOD},
      {"Slash", SDL_SCANCODE_SLASH}, {"Digit0", SDL_SCANCODE_0}, {"Numpad0", SDL_SCANCODE_KP_0},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD}, {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY}, {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS}, {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
  };
  // These loops rely on SDL numbering letters, digits, pad digits and function keys in sequence.
  // Both zeros come after their nines there, so Digit0 and Numpad0 are in the table.
  for (int i = 0; i < 26; ++i) keys.push_back({std::string("Key") + char('A' + i), SDL_SCANCODE_A + i});
  for (int i = 0; i < 9; ++i) keys.push_back({std::string("Digit") + char('1' + i), SDL_SCANCODE_1 + i});
  for (int i = 0; i < 9; ++i) keys.push_back({std::string("Numpad") + char('1' + i), SDL_SCANCODE_KP_1 + i});
  for (int i = 0; i < 12; ++i) keys.push_back({"F" + std::to_string(i + 1), SDL_SCANCODE_F1 + i});
  for (const BrowserKey& key : keys)
    for (int m = 0; m < 32; ++m) {
      // Turns the browser side's flags into SDL's mask, so both calls see the same keys held. The
      // 32 values of m cover all combinations of the five flags only as long as these are the five
      // lowest bits.
      int sdl = ((m & kKeyShift) ? KMOD_LSHIFT : 0) | ((m & kKeyCtrl) ? KMOD_LCTRL : 0) |
                ((m & kKeyAlt) ? KMOD_LALT : 0) | ((m & kKeyCapsLock) ? KMOD_CAPS : 0) |
                ((m & kKeyNumLock) ? KMOD_NUM : 0);
      SCOPED_TRACE(key.code + " modifiers " + std::to_string(m));
      KeyStroke browser, window;
      bool pressed = StrokeForPhysicalKey(PhysicalKeyOfCode(key.code), m, browser);
      // As with the script, both sides must agree on whether there is a keystroke before its two
      // parts are compared.
      ASSERT_EQ(pressed, StrokeForSdlKey(key.scancode, sdl, window));
      if (!pressed) continue;
      EXPECT_EQ(browser.character, window.character);
      EXPECT_EQ(browser.scanCode, window.scanCode);
    }
  // The modifiers and the locks alone, and keys the PC has not, give none.
  KeyStroke k;
  // F0, Key, KeyAB and Digit begin like real codes but name no key, so matching the prefix alone
  // isn't enough. F13 is one past the last function key taken.
  for (const char* code : {"ShiftLeft", "ControlRight", "AltLeft", "CapsLock", "NumLock", "MetaLeft",
                           "F13", "F0", "Key", "KeyAB", "Digit", "PrintScreen", ""})
    EXPECT_FALSE(StrokeForPhysicalKey(PhysicalKeyOfCode(code), 0, k)) << code;
}

}  // namespace
