// The headless input script: parsed whole before the program runs, then
// replayed against virtual time by the headless display.
//
// One command a line, '#' starts a comment (a line's first word, or a word
// after the arguments; a `type` line's text is taken as written, and
// `key #` is the key), times in virtual ms:
//   wait MS | move X Y | moveby DX DY | down B | up B | click B [X Y]
//   key K | type TEXT | snap FILE | end
// `click` is down, 100 ms, up, 100 ms; `type` gives its first keystroke at
// once and one every 50 ms, and the next command comes 50 ms after the last.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

enum class ScriptAction { Move, MoveBy, ButtonDown, ButtonUp, Key, Snap, End };

struct ScriptEvent {
  int64_t atMs = 0;        // virtual ms since start
  ScriptAction action = ScriptAction::End;
  int x = 0, y = 0;        // Move, MoveBy
  int button = 0;          // 0 left, 1 right, 2 middle
  KeyStroke key;
  std::string file;        // Snap: an absolute host path
  int line = 0;            // where it came from, for messages
};

struct Script {
  std::vector<ScriptEvent> events;   // in time order
  int64_t endMs = 0;                 // the time after the last command
};

// Parses the whole text. Relative snap files resolve against baseDir. On a
// malformed line returns false with its 1-based number and what is wrong.
bool ParseScript(std::string_view text, const std::string& baseDir, Script& out,
                 int& errorLine, std::string& error);
// A `key` argument: a character, `space`, or a name with Shift+/Ctrl+/Alt+.
bool ParseKeyName(std::string_view name, KeyStroke& out);
// "HH:MM:SS.CC" -> ms since midnight.
bool ParseClockSetting(std::string_view text, int64_t& msOfDay);
