// The one-line prompt: which keys it takes in each form, what it gives
// back on Enter or Esc, and what its callers (Save, the Text button) make
// of that.
#include <vector>

#include "editor/ui/text_prompt.h"
#include "tests/editor_shell/shell_fixture.h"

namespace {

struct PromptCase {
  const char* name;
  int limit;
  const char* initial;
  std::vector<const char*> keys;
  const char* typed;   // the prompt's text when left with Enter
  // what its caller makes of it: Save names the drawing (from "None" when
  // there is no initial text), the Text button sets up the CurrentItem
  const char* schematicName;
  bool placementActive;
  const char* itemText;
  int cursorWidth;
  int errorBeeps;   // 1500 Hz for 100 ms: refused keys, Backspace and Enter
};

const PromptCase kCases[] = {
    {"name form refuses minus", 8, "", {"a", "b", "1", "-", "x", "Enter"}, "AB1X", "AB1X", false, "", 56, 2},
    {"name form takes _ ! #", 8, "", {"_", "!", "#", "z", "Enter"}, "_!#Z", "_!#Z", false, "", 56, 1},
    {"name form refuses ! first", 8, "", {"!", "a", "!", "Enter"}, "A!", "A!", false, "", 56, 2},
    {"name form refuses ! first after backspace", 8, "X", {"Backspace", "!", "b", "Enter"}, "B", "B", false, "",
     56, 3},
    {"text form takes ! first", 12, "", {"!", "Enter"}, "!", "OLD", true, "!", 12, 1},
    {"name form refuses a ninth character", 8, "",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "Enter"}, "ABCDEFGH", "ABCDEFGH", false, "", 56, 2},
    {"name form refuses space and dot", 8, "", {"space", "n", ".", "Enter"}, "N", "N", false, "", 56, 3},
    {"name form Enter on empty keeps the name", 8, "", {"Enter"}, "", "None", false, "", 56, 1},
    {"name form Esc keeps the name", 8, "AMP", {"n", "e", "w", "Esc"}, "", "AMP", false, "", 56, 0},
    {"name form starts from the initial text", 8, "AMP", {"2", "Enter"}, "AMP2", "AMP2", false, "", 56, 1},
    {"backspace drops the last character", 8, "", {"a", "b", "c", "Backspace", "Enter"}, "AB", "AB", false, "",
     56, 2},
    {"text form one character", 12, "", {"r", "Enter"}, "R", "OLD", true, "R", 12, 1},
    {"text form two characters", 12, "", {"r", "1", "Enter"}, "R1", "OLD", true, "R1", 14, 1},
    {"text form punctuation and spaces", 12, "", {"a", "space", "-", "~", "/", "Enter"}, "A -~/", "OLD", true,
     "A -~/", 32, 1},
    {"text form twelve characters, a thirteenth refused", 12, "",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "Enter"}, "ABCDEFGHIJKL", "OLD", true,
     "ABCDEFGHIJKL", 74, 2},
    {"text form empty Enter ends placement", 12, "", {"Enter"}, "", "OLD", false, "", 56, 1},
    {"text form Esc changes nothing", 12, "", {"a", "Esc"}, "", "OLD", true, "OLD", 40, 0},
    {"keys without a character are refused", 12, "", {"F1", "Left", "x", "Enter"}, "X", "OLD", true, "X", 12, 3},
};

class TextPromptTest : public ShellTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(TextPromptTest, LeavesTheExpectedResults) {
  const PromptCase& c = GetParam();
  const bool esc = c.keys.back() == std::string_view("Esc");
  const bool nameForm = c.limit == 8;

  // The prompt alone: what it gives back, and nothing of the editor changed.
  for (const char* k : c.keys) Keys({k});
  const PromptResult typed = TextPrompt(c.limit, c.initial);
  EXPECT_EQ(typed.end, esc ? PromptEnd::Esc : PromptEnd::Enter);
  EXPECT_EQ(typed.text.Str(), c.typed);
  EXPECT_EQ(SchematicName.Str(), "None");
  EXPECT_FALSE(currentItem.placementActive);
  EXPECT_EQ(CountTones(1500), c.errorBeeps);
  EXPECT_FALSE(KeyWaiting()) << "every key was read";
  EXPECT_EQ(pointer.lastKey, 0);
  EXPECT_EQ(pointer.spriteX, 320);
  EXPECT_EQ(pointer.spriteY, 240);
  EXPECT_EQ(pointer.pointerX, 320);
  EXPECT_EQ(pointer.pointerY, 240);

  // Its caller, with the same keys: Save (an empty drawing, so nothing is
  // written) or the Text button.
  if (nameForm) {
    SchematicName = *c.initial ? c.initial : "None";
  } else {
    SchematicName = "OLD";
    if (esc) {   // a placement in progress, so that Esc can be seen to leave it
      currentItem.placementActive = true;
      currentItem.itemText = "OLD";
      currentItem.cursorWidth = 40;
    }
  }
  for (const char* k : c.keys) Keys({k});
  if (nameForm)
    EXPECT_EQ(SaveSchematic(), !esc) << "true when left with Enter";
  else
    RunCommandBarCommand(147, 15, 1);
  EXPECT_EQ(SchematicName.Str(), c.schematicName);
  EXPECT_EQ(currentItem.placementActive, c.placementActive);
  EXPECT_EQ(currentItem.itemText.Str(), c.itemText);
  EXPECT_EQ(currentItem.cursorWidth, c.cursorWidth);
  EXPECT_EQ(CountTones(1500), 2 * c.errorBeeps);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(pointer.lastKey, 0);
  EXPECT_EQ(pointer.spriteX, 320);
  EXPECT_EQ(pointer.spriteY, 240);
}

INSTANTIATE_TEST_SUITE_P(Keys, TextPromptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PromptCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(TextPromptTest, RestoresTheScreenExactlyAndCapturesTheTypedText) {
  Fill(12);
  SetColour(15);
  Line(0, 0, 639, 479);   // something under the prompt to restore
  std::string before = Framebuffer();
  Keys({"h", "i", "Enter"});
  RunCommandBarCommand(147, 15, 1);   // the Text button
  EXPECT_EQ(ChangedPixels(before), 0);

  // The cursor picture is the field as shown, text and underline: from 3
  // pixels left of the text and 2 below its corner, 6 pixels a character.
  ASSERT_EQ(currentItem.cursorImage.width, 6 * 2 + 3);
  ASSERT_EQ(currentItem.cursorImage.height, 9);
  Picture expected;
  ReservePicture(expected, 15, 9);
  ClearScreen(0);
  SetFont(Font::Stroked, 4);
  SetColour(15);
  OutTextXY(325, 213, "------------");
  OutTextXY(325, 206, "HI");
  GetImage(322, 208, 336, 216, expected);
  EXPECT_EQ(currentItem.cursorImage.pixels, expected.pixels);
  bool anyLit = false;
  for (uint8_t p : expected.pixels) anyLit |= p == 15;
  EXPECT_TRUE(anyLit);
}

}  // namespace
