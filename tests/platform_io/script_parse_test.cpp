// The headless script: what each command line becomes, and which lines are
// refused with their line number.
#include <gtest/gtest.h>

#include "platform/display/headless/script.h"

namespace {

Script Parse(const std::string& text) {
  Script s;
  int line = 0;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "/start", s, line, error)) << "line " << line << ": " << error;
  return s;
}

TEST(ScriptParse, CommandsBecomeTimedEvents) {
  Script s = Parse(
      "# a comment\n"
      "\n"
      "move 10 20\n"
      "wait 500\n"
      "moveby -3 +4   # trailing comment\n"
      "click left 580 15\n"
      "down right\n"
      "up middle\n"
      "key F10\n"
      "snap shots/a.png\n"
      "snap /abs/b.png\r\n"
      "end\n");
  struct Want { int64_t at; ScriptAction action; int x, y, button; };
  const Want want[] = {
      {0, ScriptAction::Move, 10, 20, 0},
      {500, ScriptAction::MoveBy, -3, 4, 0},
      {500, ScriptAction::Move, 580, 15, 0},
      {500, ScriptAction::ButtonDown, 0, 0, 0},
      {600, ScriptAction::ButtonUp, 0, 0, 0},
      {700, ScriptAction::ButtonDown, 0, 0, 1},
      {700, ScriptAction::ButtonUp, 0, 0, 2},
      {700, ScriptAction::Key, 0, 0, 0},
      {700, ScriptAction::Snap, 0, 0, 0},
      {700, ScriptAction::Snap, 0, 0, 0},
      {700, ScriptAction::End, 0, 0, 0},
  };
  ASSERT_EQ(s.events.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.events[i].atMs, want[i].at);
    EXPECT_EQ(s.events[i].action, want[i].action);
    EXPECT_EQ(s.events[i].x, want[i].x);
    EXPECT_EQ(s.events[i].y, want[i].y);
    EXPECT_EQ(s.events[i].button, want[i].button);
  }
  EXPECT_EQ(s.events[7].key.scanCode, 68);
  EXPECT_EQ(s.events[8].file, "/start/shots/a.png");
  EXPECT_EQ(s.events[9].file, "/abs/b.png");
  EXPECT_EQ(s.events[8].line, 10);
  EXPECT_EQ(s.endMs, 700);
}

TEST(ScriptParse, ClickWithoutPositionDoesNotMove) {
  Script s = Parse("click right\nwait 5\n");
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].action, ScriptAction::ButtonDown);
  EXPECT_EQ(s.events[1].atMs, 100);
  EXPECT_EQ(s.endMs, 205);
}

TEST(ScriptParse, TypeGivesOneKeystrokeEvery50Ms) {
  Script s = Parse("type Hi #1 \nkey space\n");
  ASSERT_EQ(s.events.size(), 7u);   // "Hi #1 " is six characters, the comment sign included
  const char* text = "Hi #1 ";
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.events[i].atMs, 50 * i);
    EXPECT_EQ(s.events[i].key.character, text[i]);
  }
  EXPECT_EQ(s.events[1].key.scanCode, 23);   // i
  EXPECT_EQ(s.events[6].atMs, 300);          // the next command after the typing
  EXPECT_EQ(s.events[6].key.scanCode, 57);
}

TEST(ScriptParse, MalformedLinesAreRefusedWithTheirNumber) {
  const char* bad[] = {
      "jump 1 2",          // unknown command
      "wait",              // missing number
      "wait -5",           // negative time
      "wait 1.5",          // not a whole number
      "wait 10 20",        // too many numbers
      "move 10",           // one coordinate
      "move a b",          // not numbers
      "moveby 1 2 3",
      "down",              // no button
      "down both",         // no such button
      "up left right",
      "click",
      "click left 10",     // half a position
      "click left x 10",
      "key",               // no key
      "key Ctrl+1",        // the PC has no such keystroke
      "key F13",
      "key Hyper+a",
      "key a b",
      "type",              // nothing to type
      "snap",
      "end now",
      "Wait 5",            // commands are lower case
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    Script s;
    int errorLine = 0;
    std::string error;
    std::string text = "wait 1\n# fine\n" + std::string(line) + "\nend\n";
    EXPECT_FALSE(ParseScript(text, "/start", s, errorLine, error));
    EXPECT_EQ(errorLine, 3);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(s.events.empty());
  }
}

// A key the PC has, held with modifiers it reports nothing for, is named as
// such; a name that is no key at all is unknown.
TEST(ScriptParse, RefusedKeysSayWhy) {
  struct Case { const char* line; const char* error; };
  const Case cases[] = {
      {"key Ctrl+1", "the PC keyboard gives no code for 'Ctrl+1'"},
      {"key Ctrl+Shift+/", "the PC keyboard gives no code for 'Ctrl+Shift+/'"},
      {"key Ctrl+F13", "unknown key 'Ctrl+F13'"},
      {"key Hyper+a", "unknown key 'Hyper+a'"},
  };
  for (const Case& c : cases) {
    Script s;
    int errorLine = 0;
    std::string error;
    EXPECT_FALSE(ParseScript(c.line, "/start", s, errorLine, error)) << c.line;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptParse, ClockSetting) {
  struct Case { const char* text; bool ok; int64_t ms; };
  const Case cases[] = {
      {"12:00:00.00", true, 43200000}, {"00:00:00.00", true, 0},
      {"23:59:59.99", true, 86399990}, {"07:05:03.42", true, 25503420},
      {"24:00:00.00", false, 0},       {"12:60:00.00", false, 0},
      {"12:00:00", false, 0},          {"1:00:00.00", false, 0},
      {"12-00-00.00", false, 0},       {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t ms = -1;
    EXPECT_EQ(ParseClockSetting(c.text, ms), c.ok);
    if (c.ok) {
      EXPECT_EQ(ms, c.ms);
    }
  }
}

}  // namespace
