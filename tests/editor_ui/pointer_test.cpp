// The drawn pointer, the release and key-or-click waits, the beeps, the key
// reader's codes and the timed wait.
#include "editor/ui/pointer.h"
#include "editor/ui/timed_wait.h"

#include "tests/editor_shell/shell_fixture.h"

namespace {

// The arrow as it must look on colour 12 ('C'), hot spot top left.
const char kArrowOnScreen[] =
    "88CCCCCCCCCC\n"
    "8F8CCCCCCCCC\n"
    "8FF8CCCCCCCC\n"
    "C8FF8CCCCCCC\n"
    "CC8FF8CCCCCC\n"
    "CC88FF8CCCCC\n"
    "C8FF8FF8CCCC\n"
    "8F7F1FFF8CCC\n"
    "88871FFFF8CC\n"
    "8FF1FF77F8CC\n"
    "C8FFF777778C\n"
    "CC8777777718\n"
    "CCC887777118\n"
    "CCCCC8888118\n"
    "CCCCCC88778C\n"
    "CCCCCCC888CC\n";

// Laid out like the arrow, 12 columns by 16 rows with a newline after each row, so both can be
// compared with a Grid of the same size. A 'C' inside the outline is a place where the fill shows
// through.
const char kHandOnScreen[] =
    "CCC88888CCCC\n"
    "CC8F8F8F8CCC\n"
    "CC87878788CC\n"
    "CC8F8F8F8F8C\n"
    "CC878787878C\n"
    "C88F8F8F8F8C\n"
    "8F878787878C\n"
    "878FF7FFF78C\n"
    "87887777778C\n"
    "877FF777F78C\n"
    "8777FFFFF78C\n"
    "C8777F8F778C\n"
    "CC87778778CC\n"
    "CCC8888788CC\n"
    "CC87FFFFFFCC\n"
    "CCC8888888CC\n";

// Grid's corners are inclusive: 100 to 111 is 12 columns and 50 to 65 is 16 rows. The arrow is
// hidden before spriteX changes, so the hand is drawn on a plain fill.
TEST_F(ShellTest, SpritesAreDrawnAsTheirGrids) {
  Fill(12);
  pointer.spriteX = 100;
  pointer.spriteY = 50;
  ShowPointer(PointerShape::Arrow);
  EXPECT_EQ(Grid(100, 50, 111, 65), kArrowOnScreen);
  HidePointer();
  pointer.spriteX = 200;
  ShowPointer(PointerShape::Hand);
  EXPECT_EQ(Grid(200, 50, 211, 65), kHandOnScreen);
}

TEST_F(ShellTest, ShowTwiceDrawsOnceAndHideRestores) {
  Fill(12);
  std::string clean = Framebuffer();
  pointer.spriteX = 10;
  pointer.spriteY = 40;
  ShowPointer(PointerShape::Arrow);
  ShowPointer(PointerShape::Arrow);   // must not save the sprite as background
  EXPECT_TRUE(pointer.pointerShown);
  HidePointer();
  EXPECT_FALSE(pointer.pointerShown);
  EXPECT_EQ(ChangedPixels(clean), 0);
  HidePointer();                      // hidden already: nothing changes
  EXPECT_EQ(ChangedPixels(clean), 0);
}

// The move is 4 right and 3 down, far less than the sprite's 12 x 16, so the old and new places
// overlap. MovePointer takes the new position first, then the old one. The test stores the new
// position in pointer itself, before it calls HidePointer.
TEST_F(ShellTest, MovePointerOverItselfLeavesNoTrace) {
  Fill(12);
  SetColour(3);
  Line(0, 45, 639, 45);
  std::string clean = Framebuffer();
  pointer.spriteX = 10;
  pointer.spriteY = 40;
  ShowPointer(PointerShape::Arrow);
  MovePointer(14, 43, 10, 40, PointerShape::Arrow);
  pointer.spriteX = 14;
  pointer.spriteY = 43;
  // The line at y = 45 shows through the transparent pixels of row 2, and
  // nothing of the old sprite is left around the new one.
  std::string expected = kArrowOnScreen;
  // A row is 13 characters with its newline, so row 2 is indices 26 to 37, and it lands on screen
  // row 43 + 2 = 45. Only its 'C's become '3', the line's colour; the sprite's own pixels cover
  // the line.
  for (size_t i = 2 * 13; i < 3 * 13 - 1; ++i)
    if (expected[i] == 'C') expected[i] = '3';
  EXPECT_EQ(Grid(14, 43, 25, 58), expected);
  // The corner that the old sprite covered and the new one does not, above the line at 45, so it
  // must be plain fill.
  EXPECT_EQ(Grid(10, 40, 13, 42), "CCCC\nCCCC\nCCCC\n");
  HidePointer();
  EXPECT_EQ(ChangedPixels(clean), 0);
}

// 7, 8 and 9 are marks: ReadMouse must leave its arguments as they were when there is no mouse.
TEST_F(ShellTest, WithoutAMouseNothingIsDrawnOrRead) {
  pointer.mousePresent = false;
  Fill(12);
  std::string clean = Framebuffer();
  ShowPointer(PointerShape::Arrow);
  EXPECT_EQ(ChangedPixels(clean), 0);
  EXPECT_FALSE(pointer.pointerShown);
  int16_t b = 7, x = 8, y = 9;
  ReadMouse(b, x, y);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 9);
}

TEST_F(ShellTest, WaitReleasePutsTheMouseBackWhereThePressWas) {
  // The pointer goes from (100, 100) to (140, 130) while the button is held. The polling loop
  // makes sure the press has been seen before WaitRelease starts, and the position read afterwards
  // must be the press's again.
  StartShell(kNoon, "wait 10\nmove 100 100\ndown left\nwait 20\nmoveby 40 30\nwait 50\nup left\n");
  int16_t b = 0, x = 0, y = 0;
  do ReadMouse(b, x, y); while (b == 0);
  WaitRelease(50);
  ReadMouse(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
}

TEST_F(ShellTest, WaitKeyOrClickUpperCasesAKey) {
  StartShell(kNoon, "wait 100\nkey q\n");
  WaitKeyOrClick();
  EXPECT_EQ(pointer.lastKey, 'Q');
}

// The key's scan code goes with it: the next reader gets the next key, not
// the scan code (59, ';') as a typed character.
TEST_F(ShellTest, WaitKeyOrClickTakesAnExtendedKeyWhole) {
  StartShell(kNoon, "wait 100\nkey F1\nwait 500\nkey z\n");
  WaitKeyOrClick();
  EXPECT_EQ(pointer.lastKey, 0);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKey(), 'z');
}

// lastKey starts as 'X', so a zero afterwards must have been stored by the wait.
TEST_F(ShellTest, WaitKeyOrClickTakesAClickAsZero) {
  StartShell(kNoon, "wait 100\nclick left 50 60\n");
  pointer.lastKey = 'X';
  WaitKeyOrClick();
  EXPECT_EQ(pointer.lastKey, 0);
}

// A beep leaves two entries, its frequency and then 0 for silence, and the time between them is
// its length. ClickBeep's 50 ms passes from 40 to 52.
TEST_F(ShellTest, BeepsHaveTheirFrequencyAndLength) {
  struct { void (*beep)(); int frequency, ms; } beeps[] = {
      {ClickBeep, 2800, 50}, {ErrorBeep, 1500, 100}, {LowBeep, 500, 150}};
  for (const auto& b : beeps) {
    StartShell(kNoon, "");
    b.beep();
    std::vector<Tone> tones = Tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].frequency, b.frequency);
    EXPECT_EQ(tones[1].frequency, 0);
    // Whole hundredths of the clock: at least the length less one hundredth.
    EXPECT_GE(tones[1].ms - tones[0].ms, b.ms - 10);
    EXPECT_LE(tones[1].ms - tones[0].ms, b.ms + 2);
  }
}

struct KeyCase { const char* name; const char* script; int code; };
// Extended keys come back as scan code plus 128, so F10 is 68 + 128 = 196. Motion needs 8 pixels
// up or left but 17 down or right; 7 and 16 are too few. Where no code is expected the script ends
// with z, which gives the reader something to return.
const KeyCase kKeyCases[] = {
    {"a character", "wait 20\nkey a\n", 'a'},
    {"F10 asks for the defaults", "wait 20\nkey F10\n", 196},
    {"Shift+Tab", "wait 20\nkey Shift+Tab\n", 143},
    {"Ctrl+F11 like Shift+Tab", "wait 20\nkey Ctrl+F11\n", 143},
    {"cursor up", "wait 20\nkey Up\n", 72 + 128},
    {"mouse up one cell", "wait 20\nmoveby 0 -8\n", 128},
    {"mouse down two cells", "wait 20\nmoveby 0 17\n", 129},
    {"mouse left one cell", "wait 20\nmoveby -8 0\n", 130},
    {"mouse right two cells", "wait 20\nmoveby 17 0\n", 131},
    {"left button", "wait 20\nclick left\n", 133},
    {"right button", "wait 20\nclick right\n", 132},
    {"motion wins over a button", "wait 20\ndown left\nmoveby 0 -8\nwait 300\nup left\n", 128},
    {"the middle button alone is no code", "wait 20\nclick middle\nwait 100\nkey z\n", 'z'},
    {"both buttons together are no code",
     "wait 20\ndown left\ndown right\nwait 100\nkey z\nwait 100\nup left\nup right\n", 'z'},
    {"16 pixels down and right are no motion", "wait 20\nmoveby 16 16\nwait 50\nkey z\n", 'z'},
    {"7 pixels up and left are no motion", "wait 20\nmoveby -7 -7\nwait 50\nkey z\n", 'z'},
};

class KeyReaderTest : public ShellTest, public ::testing::WithParamInterface<KeyCase> {};

// The scripts begin with a wait of 20, which leaves InitKeyOrMouseReader time to run before the
// event.
TEST_P(KeyReaderTest, GivesTheCode) {
  StartShell(kNoon, GetParam().script);
  InitKeyOrMouseReader();
  EXPECT_EQ(ReadKeyOrMouse(), GetParam().code);
}

// GoogleTest wants letters, digits and underscores in these names, so "cursor up" becomes
// "cursor_up". Case names must still differ after that change. The cast keeps isalnum from getting
// a negative char.
INSTANTIATE_TEST_SUITE_P(Events, KeyReaderTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(ShellTest, KeyReaderTakesAButtonBeforeAWaitingKey) {
  StartShell(kNoon, "wait 20\ndown left\nkey a\nwait 100\nup left\n");
  InitKeyOrMouseReader();
  EXPECT_EQ(ReadKeyOrMouse(), 133);
  EXPECT_EQ(ReadKeyOrMouse(), 'a') << "the key stayed in the buffer";
}

TEST_F(ShellTest, KeyReaderIgnoresSmallMotion) {
  StartShell(kNoon, "wait 20\nmoveby 7 7\nwait 50\nkey z\n");
  InitKeyOrMouseReader();
  EXPECT_EQ(ReadKeyOrMouse(), 'z');
}

// The wait is counted in clock hundredths, so 500 ms may end up to one hundredth early, at 490.
TEST_F(ShellTest, TimedWaitCountsWholeHundredths) {
  StartShell(kNoon, "");
  int64_t start = HeadlessNowMs();
  TimedWait(500);
  EXPECT_GE(HeadlessNowMs() - start, 490);
  EXPECT_LE(HeadlessNowMs() - start, 505);
  start = HeadlessNowMs();
  TimedWait(0);
  TimedWait(-40);
  EXPECT_LE(HeadlessNowMs() - start, 4) << "zero and negative waits end at the first reading";
}

// Midnight comes 100 ms into the wait, when the time of day falls back to zero. HeadlessNowMs is
// compared as time since the start, so the full 1000 ms must have passed, give or take one
// hundredth.
TEST_F(ShellTest, TimedWaitEndsAcrossMidnight) {
  StartShell(23 * 3600000LL + 59 * 60000LL + 59900, "");   // 23:59:59.90
  TimedWait(1000);
  EXPECT_GE(HeadlessNowMs(), 990);
  EXPECT_LE(HeadlessNowMs(), 1010);
}

}  // namespace
