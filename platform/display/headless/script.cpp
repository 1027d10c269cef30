// Parsing of the headless input script (see script.h for the commands).
#include "platform/display/headless/script.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/input/key_codes.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Carriage returns are stripped along with blanks, so a script saved with CRLF line ends parses
// the same. The result is a view into the caller's text and copies nothing.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t n = 0;
  while (n < rest.size() && !IsBlank(rest[n])) ++n;
  std::string_view word = rest.substr(0, n);
  rest.remove_prefix(n);
  // Trimming again after the word leaves rest empty exactly when nothing but blanks followed,
  // which is how key and snap detect a surplus argument.
  rest = Trim(rest);
  return word;
}

// Words up to a '#' that starts a word.
std::vector<std::string_view> Words(std::string_view rest) {
  std::vector<std::string_view> words;
  for (;;) {
    std::string_view w = NextWord(rest);
    // An empty word means the text ran out. Only a leading '#' ends the list, so in "left#1" it
    // stays part of the word and the button name is then refused.
    if (w.empty() || w.front() == '#') break;
    words.push_back(w);
  }
  return words;
}

bool ParseNumber(std::string_view s, int& value) {
  if (s.empty()) return false;
  const char* begin = s.data();
  // std::from_chars accepts a minus sign but no plus, so a leading '+' is stepped over here,
  // letting "moveby +5 -3" parse.
  if (*begin == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  // The whole word must be consumed, so "12ms" is refused rather than read as 12. Overflow shows
  // up in ec, and the limits hold values strictly within a billion either way.
  return ec == std::errc() && end == s.data() + s.size() && value > -1000000000 &&
         value < 1000000000;
}

bool ParseButton(std::string_view s, int& button) {
  if (s == "left") button = 0;
  else if (s == "right") button = 1;
  else if (s == "middle") button = 2;
  else return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

struct KeyName { const char* name; NamedKey key; };
constexpr KeyName kKeyNames[] = {
    {"Esc", NamedKey::Esc},   {"Enter", NamedKey::Enter}, {"Backspace", NamedKey::Backspace},
    {"Tab", NamedKey::Tab},   {"space", NamedKey::Space}, {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},     {"F3", NamedKey::F3},       {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},     {"F6", NamedKey::F6},       {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},     {"F9", NamedKey::F9},       {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},   {"F12", NamedKey::F12},     {"Up", NamedKey::Up},
    {"Down", NamedKey::Down}, {"Left", NamedKey::Left},   {"Right", NamedKey::Right},
    {"Home", NamedKey::Home}, {"End", NamedKey::End},     {"PgUp", NamedKey::PgUp},
    {"PgDn", NamedKey::PgDn}, {"Ins", NamedKey::Ins},     {"Del", NamedKey::Del},
};

// Takes the Shift+, Ctrl+ and Alt+ prefixes off a key name.
std::string_view TakeModifiers(std::string_view name, int& modifiers) {
  modifiers = 0;
  // Each pass removes one prefix, so they may come in any order and case: "ctrl+Shift+F1" sets
  // both flags and leaves "F1". The size tests demand at least one character after the prefix, so
  // the key left over is not emptied by it.
  for (;;) {
    // A lone "+" is the character, "Shift++" is Shift with "+".
    if (name.size() > 6 && EqualsNoCase(name.substr(0, 6), "Shift+")) {
      modifiers |= kKeyShift; name.remove_prefix(6);
    } else if (name.size() > 5 && EqualsNoCase(name.substr(0, 5), "Ctrl+")) {
      modifiers |= kKeyCtrl; name.remove_prefix(5);
    } else if (name.size() > 4 && EqualsNoCase(name.substr(0, 4), "Alt+")) {
      modifiers |= kKeyAlt; name.remove_prefix(4);
    } else {
      return name;
    }
  }
}

bool StrokeForKey(std::string_view key, int modifiers, KeyStroke& out) {
  if (key.size() == 1) {
    unsigned char c = static_cast<unsigned char>(key[0]);
    // Only visible ASCII passes as a single character, 33 to 126. A space cannot arrive as a word
    // of its own, which is why the table above has the name "space".
    if (c <= 32 || c > 126) return false;
    return StrokeForCharacter(key[0], modifiers, out);
  }
  for (const KeyName& k : kKeyNames)
    if (EqualsNoCase(key, k.name)) return StrokeForNamedKey(k.key, modifiers, out);
  return false;
}

// Why a key name gives no keystroke: a key the PC has, with modifiers it
// reports nothing for, or no such key.
std::string KeyNameProblem(std::string_view name) {
  int modifiers = 0;
  std::string_view key = TakeModifiers(name, modifiers);
  // The key is tried again without its modifiers: if that yields a stroke, the combination is at
  // fault, otherwise the name itself is unknown.
  KeyStroke bare;
  if (modifiers != 0 && StrokeForKey(key, 0, bare))
    return "the PC keyboard gives no code for '" + std::string(name) + "'";
  return "unknown key '" + std::string(name) + "'";
}

}  // namespace

bool ParseKeyName(std::string_view name, KeyStroke& out) {
  int modifiers = 0;
  std::string_view key = TakeModifiers(name, modifiers);
  return StrokeForKey(key, modifiers, out);
}

bool ParseClockSetting(std::string_view text, int64_t& msOfDay) {
  // HH:MM:SS.CC, each field exactly two digits.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  int field[4];
  for (int i = 0; i < 4; ++i) {
    // Fields start at offsets 0, 3, 6 and 9, two digits and one separator apart.
    char a = text[i * 3], b = text[i * 3 + 1];
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b)))
      return false;
    field[i] = (a - '0') * 10 + (b - '0');
  }
  if (field[0] > 23 || field[1] > 59 || field[2] > 59) return false;
  // "12:30:15.25" gives 45015 seconds, so 45015000 + 25 * 10 = 45015250. The largest accepted text
  // gives 86399990, just under a day. msOfDay is left untouched when the text is refused.
  msOfDay = ((field[0] * 60LL + field[1]) * 60 + field[2]) * 1000 + field[3] * 10;
  return true;
}

bool ParseScript(std::string_view text, const std::string& baseDir, Script& out,
                 int& errorLine, std::string& error) {
  out = Script{};
  // Script time in virtual ms. It only ever grows, so events are appended in time order; the
  // replay depends on that, since it stops at the first event that is not yet due.
  int64_t t = 0;
  int lineNo = 0;
  // The returned reference points into the vector and is good only until the next add, which may
  // move the events. Callers fill in their fields at once.
  auto add = [&](ScriptAction action) -> ScriptEvent& {
    ScriptEvent e;
    e.atMs = t;
    e.action = action;
    e.line = lineNo;
    out.events.push_back(e);
    return out.events.back();
  };
  auto fail = [&](const std::string& why) {
    errorLine = lineNo;
    error = why;
    // Events gathered from earlier lines are dropped, so a failed parse never leaves half a script
    // behind.
    out = Script{};
    return false;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline gives npos, and npos + 1 would wrap to 0 and remove nothing,
    // looping forever; hence the separate case.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Counted before blank and comment lines are skipped, so messages carry the number an editor
    // shows.
    ++lineNo;
    std::string_view rest = Trim(line);
    if (rest.empty() || rest.front() == '#') continue;
    std::string_view command = NextWord(rest);

    // Works from the untrimmed line, because rest has lost its trailing blanks and those are to be
    // typed too. Only blanks can precede the command, so the first "type" found is the command
    // itself.
    if (command == "type") {
      // The rest of the line as written, after the one separating blank.
      std::string_view typed = line.substr(line.find("type") + 4);
      if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
      if (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
      if (typed.empty()) return fail("type needs a text");
      for (char c : typed) {
        KeyStroke k;
        if (c == '\t') StrokeForNamedKey(NamedKey::Tab, 0, k);
        else if (!StrokeForCharacter(c, 0, k)) return fail(std::string("cannot type the character '") + c + "'");
        add(ScriptAction::Key).key = k;
        // "type abc" at time 0 puts keys at 0, 50 and 100 and leaves the clock at 150.
        t += 50;
      }
      continue;
    }
    if (command == "key") {
      std::string_view name = NextWord(rest);
      if (name.empty()) return fail("key needs a key name");
      if (!rest.empty() && rest.front() != '#') return fail("key takes one key name");
      KeyStroke k;
      if (!ParseKeyName(name, k)) return fail(KeyNameProblem(name));
      add(ScriptAction::Key).key = k;
      continue;
    }
    if (command == "snap") {
      std::string_view file = NextWord(rest);
      // Unlike key, where '#' is a valid argument, a leading '#' here is a comment and the name
      // counts as missing.
      if (file.empty() || file.front() == '#') return fail("snap needs a file name");
      if (!rest.empty() && rest.front() != '#') return fail("snap takes one file name");
      std::string path(file);
      if (path.front() != '/') path = baseDir + "/" + path;
      add(ScriptAction::Snap).file = path;
      continue;
    }

    std::vector<std::string_view> args = Words(rest);
    auto numbers = [&](size_t count, int* values) {
      if (args.size() != count) return false;
      for (size_t i = 0; i < count; ++i)
        if (!ParseNumber(args[i], values[i])) return false;
      return true;
    };
    int v[2] = {0, 0};
    if (command == "wait") {
      if (!numbers(1, v) || v[0] < 0) return fail("wait needs one number of milliseconds");
      // Adds no event. A wait at the end still counts, as it moves endMs, from which the display
      // measures its grace period.
      t += v[0];
    } else if (command == "move" || command == "moveby") {
      if (!numbers(2, v)) return fail(std::string(command) + " needs two numbers");
      ScriptEvent& e = add(command == "move" ? ScriptAction::Move : ScriptAction::MoveBy);
      e.x = v[0];
      e.y = v[1];
    } else if (command == "down" || command == "up") {
      int b = 0;
      if (args.size() != 1 || !ParseButton(args[0], b))
        return fail(std::string(command) + " needs a button: left, right or middle");
      add(command == "down" ? ScriptAction::ButtonDown : ScriptAction::ButtonUp).button = b;
    } else if (command == "click") {
      int b = 0;
      if ((args.size() != 1 && args.size() != 3) || !ParseButton(args[0], b))
        return fail("click needs a button and optionally X Y");
      if (args.size() == 3) {
        if (!ParseNumber(args[1], v[0]) || !ParseNumber(args[2], v[1]))
          return fail("click needs numbers for X Y");
        // The move shares its time with the press that follows; being appended first, it is
        // applied first, so the button goes down at X Y.
        ScriptEvent& m = add(ScriptAction::Move);
        m.x = v[0];
        m.y = v[1];
      }
      add(ScriptAction::ButtonDown).button = b;
      t += 100;
      add(ScriptAction::ButtonUp).button = b;
      t += 100;
    } else if (command == "end") {
      if (!args.empty()) return fail("end takes nothing");
      // Parsing goes on past this command, so a malformed line after it still fails the whole
      // script.
      add(ScriptAction::End);
    } else {
      return fail("unknown command '" + std::string(command) + "'");
    }
  }
  out.endMs = t;
  return true;
}
