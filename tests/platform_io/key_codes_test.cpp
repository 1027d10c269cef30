// Key names and host keys become the PC's (character, scan code) pairs.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/script.h"

namespace {

struct KeyCase { const char* name; int character, scan; };

TEST(KeyCodes, ScriptKeyNames) {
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
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStroke k;
    ASSERT_TRUE(ParseKeyName(c.name, k));
    EXPECT_EQ(k.character, c.character);
    EXPECT_EQ(k.scanCode, c.scan);
  }
}

TEST(KeyCodes, HostKeys) {
  struct SdlCase { const char* what; int scancode; int mod; int character, scan; };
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
  EXPECT_FALSE(StrokeForSdlKey(SDL_SCANCODE_1, KMOD_LCTRL, k));
}

}  // namespace
