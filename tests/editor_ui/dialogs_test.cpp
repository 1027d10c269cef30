// Bevelled boxes, the choice menu and its Yes/No form, the message box and
// the colour registers.
#include "editor/ui/dialogs.h"

#include "editor/ui/colours.h"

#include "tests/editor_shell/shell_fixture.h"
#include "tests/support/editor_harness.h"

namespace {

using namespace editor_run;

// Width and height are added to the corner, so the far edges are inclusive: from (2, 3) with 6 and
// 4 the box covers x 2..8 and y 3..7, which is 7 by 5 pixels. The frame lies outside that, on x
// 1..9 and y 1..8. The colour 12 fill shows as C, so a stray pixel beyond the frame would break
// the grid.
TEST_F(ShellTest, RaisedFramedBevelBox) {
  Fill(12);
  BevelBox(2, 3, 6, 4, 15, 7, 8, true);
  // Black frame one pixel wide on the left, right and bottom, two on top;
  // light top-left edges two pixels wide, dark bottom-right edges over them.
  EXPECT_EQ(Grid(0, 0, 10, 9),
            "CCCCCCCCCCC\n"
            "C000000000C\n"
            "C000000000C\n"
            "C0FFFFFF80C\n"
            "C0FFFFF880C\n"
            "C0FF777880C\n"
            "C0FF888880C\n"
            "C0F8888880C\n"
            "C000000000C\n"
            "CCCCCCCCCCC\n");
  EXPECT_EQ(GetColour(), 8) << "the drawing colour is left at the dark colour";
}

// With one colour for both edges and the face, the bevel disappears. Without the frame, the C
// pixels right next to x 1..5 and y 1..3 must stay untouched.
TEST_F(ShellTest, BevelBoxInOneColourIsAFlatRectangle) {
  Fill(12);
  BevelBox(1, 1, 4, 2, 6, 6, 6, false);
  EXPECT_EQ(Grid(0, 0, 6, 4),
            "CCCCCCC\n"
            "C66666C\n"
            "C66666C\n"
            "C66666C\n"
            "CCCCCCC\n");
}

// One run of the menu. The result is the choice's number counted from 1, or 0 when the menu closes
// without a choice; closingButtons is the button state left behind, 1 after a left press and 2
// after a right one.
struct MenuCase {
  const char* name;
  std::string script;   // the mouse, from the moment the menu opens
  int result;
  int closingButtons;
  int clickBeeps;       // one before every wait for a click
};

// The menu at (270, 170) with two choices: its pointer moves in the single
// column x = 295 between y = 208 and 251; choice 1 takes snapped y 205..223,
// choice 2 235..253.
const Place kFirst = MenuRow(kConfirmBox, 1), kSecond = MenuRow(kConfirmBox, 2), kBetween = MenuGap(kConfirmBox, 1);
// The scripts are built from the places above while the statics initialise, so those must stay
// defined before this table. A press in the gap, snapped y 224..234, depends on the button: right
// gives 0, left gives no answer and costs a second beep.
const MenuCase kMenuCases[] = {
    {"left press where the pointer starts picks the first", "wait 200\nclick left\n", 1, 1, 1},
    {"left press on the second", "wait 200\n" + MoveTo(kSecond) + "wait 50\nclick left\n", 2, 1, 1},
    {"right press over a choice picks it", "wait 200\n" + MoveTo(kSecond) + "wait 50\nclick right\n", 2, 2, 1},
    {"right press between the choices closes", "wait 200\n" + MoveTo(kBetween) + "wait 50\nclick right\n", 0, 2,
     1},
    {"left press between the choices waits again",
     "wait 200\n" + MoveTo(kBetween) + "wait 50\nclick left\nwait 300\n" + MoveTo(kFirst) + "wait 50\nclick left\n",
     1, 1, 2},
};

class ChoiceMenuTest : public ShellTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ChoiceMenuTest, AnswersThePress) {
  const MenuCase& c = GetParam();
  // SetUp has already opened a shell without a script. Starting again makes the script's times,
  // and the tones counted below, begin here.
  StartShell(kNoon, c.script);
  Fill(12);
  std::string before = Framebuffer();
  // Slot 0 is the heading and is not counted, so the 2 passed below means slots 1 and 2.
  ChoiceMenuItems[0] = "Pick";
  ChoiceMenuItems[1] = "One";
  ChoiceMenuItems[2] = "Two";
  EXPECT_EQ(ChoiceMenu(kConfirmBox.x, kConfirmBox.y, 2), c.result);
  EXPECT_EQ(pointer.buttonState, c.closingButtons);
  EXPECT_EQ(CountTones(2800), c.clickBeeps);
  EXPECT_EQ(ChangedPixels(before, 21, 4, 45, 23), 0) << "the screen under the menu comes back; only the readout changed";
  EXPECT_FALSE(pointer.pointerShown);
  // The limits are the whole drawing again.
  MouseSetPosition(639, 479);
  // The far corner is pulled back to the drawing's limits. Had the menu's own limits stayed in
  // force, this would read 295 and 251.
  int b, x, y;
  MouseRead(b, x, y);
  EXPECT_EQ(x, 628);
  EXPECT_EQ(y, 464);
}

INSTANTIATE_TEST_SUITE_P(Presses, ChoiceMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, and each name must still be unique after the
                           // replacement.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The text has 30 characters and loses its last five on assignment, before any menu is opened.
TEST_F(ShellTest, ChoiceMenuWithLongTextsIsCutTo25) {
  ChoiceMenuItems[1] = "abcdefghijklmnopqrstuvwxyz0123";
  EXPECT_EQ(ChoiceMenuItems[1].Str(), "abcdefghijklmnopqrstuvwxy");
}

// Only choice 1 counts as true; choice 2 and a menu closed without a choice both give false.
struct ConfirmCase { const char* name; std::string script; bool answer; };
const ConfirmCase kConfirmCases[] = {
    {"Yes", "wait 200\nclick left\n", true},
    {"No", "wait 200\n" + MoveTo(kSecond) + "wait 50\nclick left\n", false},
    {"right press outside", "wait 200\n" + MoveTo(kBetween) + "wait 50\nclick right\n", false},
};

class ConfirmBoxTest : public ShellTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmBoxTest, Answers) {
  StartShell(kNoon, GetParam().script);
  EXPECT_EQ(ConfirmBox("Quit ?"), GetParam().answer);
  // The question is written into the menu's shared slot 0, replacing any heading set there before.
  EXPECT_EQ(ChoiceMenuItems[0].Str(), "Quit ?");
}

INSTANTIATE_TEST_SUITE_P(Presses, ConfirmBoxTest, ::testing::ValuesIn(kConfirmCases),
                         [](const ::testing::TestParamInfo<ConfirmCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(ShellTest, MessageBoxBeepsWaitsAndRestores) {
  // The key comes at 400 ms, well after the 150 ms beep, so the last check can tell waiting for it
  // from returning once the tone ends.
  StartShell(kNoon, "wait 400\nkey a\n");
  Fill(12);
  std::string before = Framebuffer();
  MessageBox("Can not open AMP.KRV:", "No such file or directory");
  EXPECT_EQ(ChangedPixels(before), 0);
  std::vector<Tone> tones = Tones();
  // The log holds a line for the tone's start and one with frequency 0 for its end; both are
  // indexed below, so a wrong count must stop the test here.
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].frequency, 500);
  EXPECT_EQ(tones[1].frequency, 0);
  EXPECT_NEAR(tones[1].ms - tones[0].ms, 150, 10);
  EXPECT_GE(HeadlessNowMs(), 400) << "it waited for the key";
}

// Values keep their low six bits and are not clamped: 64 becomes 0, where clamping would give 63,
// while 127 and 255 both become 63.
TEST_F(ShellTest, ColourRegistersKeepSixBits) {
  struct { int reg, r, g, b, er, eg, eb; } cases[] = {
      {60, 0, 0, 0, 0, 0, 0},
      {2, 63, 1, 32, 63, 1, 32},
      {5, 64, 127, 255, 0, 63, 63},
  };
  for (const auto& c : cases) {
    SetColourRegister(c.reg, c.r, c.g, c.b);
    int r, g, b;
    ReadColourRegister(c.reg, r, g, b);
    EXPECT_EQ(r, c.er);
    EXPECT_EQ(g, c.eg);
    EXPECT_EQ(b, c.eb);
  }
  // Register 255 is compared because 256 clamped to the last register, or -1 cut to eight bits,
  // would land on it.
  int r0, g0, b0, r1, g1, b1;
  ReadColourRegister(255, r0, g0, b0);
  SetColourRegister(256, 1, 2, 3);   // no such register: nothing changes
  SetColourRegister(-1, 1, 2, 3);
  ReadColourRegister(255, r1, g1, b1);
  EXPECT_EQ(r0, r1);
  EXPECT_EQ(g0, g1);
  EXPECT_EQ(b0, b1);
}

}  // namespace
