// The one-line prompt: which keys it takes in each form and what Enter or
// Esc leave in the editor state.
#include <vector>

#include "editor/ui/dialogs.h"
#include "tests/editor_shell/shell_fixture.h"

namespace {

struct PromptCase {
  const char* name;
  int limit;
  const char* initial;
  std::vector<const char*> keys;
  // results
  const char* schematicName;
  bool placementActive;
  const char* itemText;
  int cursorWidth;
  int errorBeeps;   // 1500 Hz for 100 ms: refused keys, Backspace and Enter
};

const PromptCase kCases[] = {
    {"name form refuses minus", 8, "", {"a", "b", "1", "-", "x", "Enter"}, "AB1X", false, "", 56, 2},
    {"name form takes _ ! #", 8, "", {"_", "!", "#", "z", "Enter"}, "_!#Z", false, "", 56, 1},
    {"name form refuses ! first", 8, "", {"!", "a", "!", "Enter"}, "A!", false, "", 56, 2},
    {"name form refuses ! first after backspace", 8, "X", {"Backspace", "!", "b", "Enter"}, "B", false, "", 56, 3},
    {"text form takes ! first", 12, "", {"!", "Enter"}, "OLD", true, "!", 12, 1},
    {"name form refuses a ninth character", 8, "",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "Enter"}, "ABCDEFGH", false, "", 56, 2},
    {"name form refuses space and dot", 8, "", {"space", "n", ".", "Enter"}, "N", false, "", 56, 3},
    {"name form Enter on empty keeps the name", 8, "", {"Enter"}, "OLD", false, "", 56, 1},
    {"name form Esc keeps the name", 8, "", {"n", "e", "w", "Esc"}, "OLD", false, "", 56, 0},
    {"name form starts from the initial text", 8, "AMP", {"2", "Enter"}, "AMP2", false, "", 56, 1},
    {"backspace drops the last character", 8, "", {"a", "b", "c", "Backspace", "Enter"}, "AB", false, "", 56, 2},
    {"text form one character", 12, "", {"r", "Enter"}, "OLD", true, "R", 12, 1},
    {"text form two characters", 12, "", {"r", "1", "Enter"}, "OLD", true, "R1", 14, 1},
    {"text form punctuation and spaces", 12, "", {"a", "space", "-", "~", "/", "Enter"}, "OLD", true, "A -~/", 32, 1},
    {"text form twelve characters, a thirteenth refused", 12, "",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "Enter"}, "OLD", true, "ABCDEFGHIJKL", 74, 2},
    {"text form empty Enter ends placement", 12, "", {"Enter"}, "OLD", false, "", 56, 1},
    {"text form Esc changes nothing", 12, "", {"a", "Esc"}, "OLD", true, "OLD", 40, 0},
    {"keys without a character are refused", 12, "", {"F1", "Left", "x", "Enter"}, "OLD", true, "X", 12, 3},
};

class TextPromptTest : public ShellTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(TextPromptTest, LeavesTheExpectedResults) {
  const PromptCase& c = GetParam();
  SchematicName = "OLD";
  // A placement in progress, so that Esc and the name form can be seen to leave it.
  bool esc = c.keys.back() == std::string_view("Esc");
  if (esc && c.limit != 8) {
    currentItem.placementActive = true;
    currentItem.itemText = "OLD";
    currentItem.cursorWidth = 40;
  }
  for (const char* k : c.keys) Keys({k});
  EXPECT_EQ(TextPrompt(c.limit, c.initial), !esc) << "true when left with Enter";
  EXPECT_EQ(SchematicName.Str(), c.schematicName);
  EXPECT_EQ(currentItem.placementActive, c.placementActive);
  EXPECT_EQ(currentItem.itemText.Str(), c.itemText);
  EXPECT_EQ(currentItem.cursorWidth, c.cursorWidth);
  EXPECT_EQ(CountTones(1500), c.errorBeeps);
  EXPECT_FALSE(KeyWaiting()) << "every key was read";
  EXPECT_EQ(pointer.lastKey, 0);
  EXPECT_EQ(pointer.spriteX, 320);
  EXPECT_EQ(pointer.spriteY, 240);
  EXPECT_EQ(pointer.pointerX, 320);
  EXPECT_EQ(pointer.pointerY, 240);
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
  TextPrompt(12, "");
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
