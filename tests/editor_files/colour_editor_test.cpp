// The colour editor through the real editor: the keys, what it shows,
// the "kirv.cfg" it writes, and the colours of the next start.
#include <sys/stat.h>

#include <string>

#include "tests/support/editor_harness.h"

using namespace editor_run;

namespace {

// These bytes are compared with the whole file, so the CRLF ends and padding count. A colour line
// is a two-character register number and three four-character fields, 14 characters in all. The
// last line has only a colour number, padded so that its label starts in the same column as the
// others.
const std::string kDefaults =
    "60  22  22  20  Screen - Pal_Num,R,G,B\r\n"
    " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
    "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
    "20  58  31  27  Bar - Pal_Num,R,G,B\r\n"
    " 4              Button Text - Pal_num,R,G,B\r\n";

// The five lines with some values changed.
std::string Config(const std::string& screen, const std::string& button, const std::string& edge,
                   const std::string& bar, const std::string& text) {
  // Nothing is padded here: callers pass 14 characters for each colour line, such as " 5  23  36
  // 42", and two for the text colour, such as " 4". A shorter argument would shift the label and
  // fail the comparison.
  return screen + "  Screen - Pal_Num,R,G,B\r\n" + button + "  Button - Pal_Num,R,G,B\r\n" + edge +
         "  Butt Edge - Pal_Num,R,G,B\r\n" + bar + "  Bar - Pal_Num,R,G,B\r\n" + text +
         "              Button Text - Pal_num,R,G,B\r\n";
}

// Each press is its own command with its own wait, so the count equals the number of steps asked
// of the editor.
std::string Keys(const std::string& key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "key " + key + "\nwait 50\n";
  return s;
}

std::string Open() { return ColourEditorPixel() + "wait 300\n"; }
// Both Esc and F10 leave the editor, but Esc saves the edited colours and F10 the defaults, so the
// key is a parameter.
std::string Leave(const char* key = "Esc") { return std::string("key ") + key + "\nwait 1000\n"; }

// Text in 8x16 cells of the 80-column grid: (column, row) from 1.
bool CellsShown(const PngImage& shot, int column, int row, const std::string& text, Rgb fg, Rgb bg,
                std::string* why) {
  // Every pixel of every cell is compared, background as well as ink. Blanks in the text therefore
  // prove that an earlier, longer label was erased, as in "20 Bar   ".
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = Glyph8x16(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        // Cells count from 1 and pixels from 0: column 37, row 19 starts at x = 8 * 36 = 288, y =
        // 16 * 18 = 288.
        int x = 8 * (column - 1 + int(i)) + c, y = 16 * (row - 1) + r;
        // The top bit of a glyph row is its leftmost pixel, so the mask moves right as c grows.
        Rgb want = (glyph[r] & (0x80 >> c)) ? fg : bg;
        // The first wrong pixel ends the search, and only then is the reason written. The caller
        // must pass a valid string for it.
        if (!(PixelAt(shot, x, y) == want)) {
          *why = "'" + std::string(1, text[i]) + "' at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          return false;
        }
      }
  }
  return true;
}
// A macro makes a failure report the line of the calling test, and the do-while lets it stand as
// one statement. The colours are fixed to grey on black.
#define EXPECT_CELLS(shot, column, row, text)                                    \
  do {                                                                           \
    std::string why_;                                                            \
    EXPECT_TRUE(CellsShown(shot, column, row, text, kGrey, kBlack, &why_)) << why_; \
  } while (0)

TEST(ColourEditor, EscWritesTheDefaultsExactly) {
  // The picture is taken before Leave, while the editor is still on the screen. The file is read
  // only after the run has ended.
  RunResult run = RunKirv(Open() + Snap("editor.png") + Leave(), {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("kirv.cfg"), kDefaults);
  PngImage shot = Shot(run, "editor.png");
  EXPECT_CELLS(shot, 37, 19, "Red    Up  =Z   Down=X");
  EXPECT_CELLS(shot, 37, 20, "Grn    Up  =C   Down=V");
  EXPECT_CELLS(shot, 37, 21, "Blu    Up  =B   Down=N");
  EXPECT_CELLS(shot, 37, 22, "Select Left=<  Right=>");
  EXPECT_CELLS(shot, 37, 23, "Text Color = M");
  EXPECT_CELLS(shot, 37, 24, "Esc - Quits/Saves Colors");
  EXPECT_CELLS(shot, 37, 25, "F10 - Use Default Colors");
  // No role key was pressed, so this also fixes the bar as the role selected on opening.
  EXPECT_CELLS(shot, 20, 20, "20 Bar   ");
  EXPECT_CELLS(shot, 22, 22, "R = 58");
  EXPECT_CELLS(shot, 22, 23, "G = 31");
  EXPECT_CELLS(shot, 22, 24, "B = 27");
  // The black field behind the help.
  EXPECT_EQ(PixelAt(shot, 131, 281), kBlack);
  EXPECT_EQ(PixelAt(shot, 509, 404), kBlack);
}

// Up stops at 63 and down at 0; lower-case keys count as upper case.
TEST(ColourEditor, ComponentsStopAtTheirEnds) {
  // Red starts at 58 and reaches 63 on the fifth press, so the other three "Z" and the three "z"
  // must do nothing. Thirty "N" are more than the 27 steps blue has, and two "c" take green from
  // 31 to 33.
  RunResult run = RunKirv(Open() + Keys("Z", 8) + Keys("z", 3) + Keys("N", 30) + Keys("c", 2) +
                              Snap("edited.png") + Leave(),
                          {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("kirv.cfg"),
            Config("60  22  22  20", " 5  23  36  42", "61  27  55  63", "20  63  33   0", " 4"));
  PngImage shot = Shot(run, "edited.png");
  EXPECT_CELLS(shot, 22, 22, "R = 63");
  EXPECT_CELLS(shot, 22, 23, "G = 33");
  EXPECT_CELLS(shot, 22, 24, "B =  0");
  // The bar shows the change at once.
  EXPECT_EQ(PixelAt(shot, 630, 28), RegisterRgb(63, 33, 0));
}

// All four roles in one visit: the ring forwards and backwards, each keeping
// what was done to it.
TEST(ColourEditor, RolesInARing) {
  // The ring runs bar, screen, button, edge and back to bar. "." and "," act as ">" and "<"
  // without Shift. Red of the bar goes 58 to 59, red of the screen 22 to 20 and green of the
  // button 36 to 33, while the edge's blue is already at 63 and ignores four "B". The last two ","
  // go from edge through button to screen.
  RunResult run = RunKirv(Open() + Keys("Z", 1) + Keys(">", 1) + Snap("screen.png") + Keys("X", 2) +
                              Keys(".", 1) + Snap("button.png") + Keys("V", 3) + Keys(">", 1) +
                              Snap("edge.png") + Keys("B", 4) + Keys(">", 1) + Snap("bar.png") +
                              Keys("<", 1) + Snap("back.png") + Keys(",", 2) + Snap("back2.png") + Leave(),
                          {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("kirv.cfg"),
            Config("60  20  22  20", " 5  23  33  42", "61  27  55  63", "20  59  31  27", " 4"));
  EXPECT_CELLS(Shot(run, "screen.png"), 20, 20, "60 Screen");
  EXPECT_CELLS(Shot(run, "button.png"), 20, 20, " 5 Button");
  EXPECT_CELLS(Shot(run, "edge.png"), 20, 20, "61 Edge  ");
  EXPECT_CELLS(Shot(run, "edge.png"), 22, 24, "B = 63");
  EXPECT_CELLS(Shot(run, "bar.png"), 20, 20, "20 Bar   ");
  EXPECT_CELLS(Shot(run, "bar.png"), 22, 22, "R = 59");
  EXPECT_CELLS(Shot(run, "back.png"), 20, 20, "61 Edge  ");
  EXPECT_CELLS(Shot(run, "back2.png"), 20, 20, "60 Screen");
  EXPECT_CELLS(Shot(run, "back2.png"), 22, 22, "R = 20");
}

// M steps the button text colour 4, 5, ... 15, 0: twelve presses give 0,
// and the labels show each step.
TEST(ColourEditor, TextColourWrapsAfterFifteen) {
  RunResult run = RunKirv(Open() + Keys("M", 1) + Snap("m1.png") + Keys("m", 11) + Snap("m12.png") + Leave(), {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("kirv.cfg"),
            Config("60  22  22  20", " 5  23  36  42", "61  27  55  63", "20  58  31  27", " 0"));
  // The "File" label, in colour 5 (the button face) after one press, in
  // black after twelve.
  PngImage m1 = Shot(run, "m1.png"), m12 = Shot(run, "m12.png");
  const Rgb buttonFace = RegisterRgb(23, 36, 42);
  // Both corners belong to the rectangle: 37 * 12 = 444 pixels. With the text in the face colour
  // the label vanishes, so all 444 must match.
  const int area = (108 - 72 + 1) * (21 - 10 + 1);
  EXPECT_EQ(CountColour(m1, 72, 10, 108, 21, buttonFace), area);
  int ink = CountColour(m12, 72, 10, 108, 21, kBlack);
  // The lower bound rules out a label that was not drawn at all. The next check then leaves no
  // room for a third colour, since ink and face together must fill the area.
  EXPECT_GT(ink, 20);
  EXPECT_EQ(CountColour(m12, 72, 10, 108, 21, buttonFace), area - ink);
}

TEST(ColourEditor, F10SavesTheDefaults) {
  // Components of two roles, the text colour and the readout colour are all changed first, so a
  // default that F10 failed to restore in the file would show. The picture follows the exit and
  // checks the live bar colour too.
  RunResult run = RunKirv(Open() + Keys("Z", 3) + Keys(">", 1) + Keys("X", 5) + Keys("M", 2) + Keys("/", 1) +
                              Leave("F10") + Snap("after.png"),
                          {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("kirv.cfg"), kDefaults);
  PngImage after = Shot(run, "after.png");
  EXPECT_EQ(PixelAt(after, 320, 240), kDrawingArea);
  EXPECT_EQ(PixelAt(after, 630, 28), RegisterRgb(58, 31, 27));
}

// The edited colours come back at the next start; the readout colour of "/"
// lasts for this run only.
TEST(ColourEditor, NextStartUsesTheSavedColours) {
  // Five "X" take the screen's red from 22 to 17. The pointer is moved over the drawing area and
  // then to its rest before the picture is taken.
  RunResult first = RunKirv(Open() + Keys(">", 1) + Keys("X", 5) + Keys("/", 3) + Leave() +
                                "move 320 100\nwait 300\n" + MoveTo(kBarRest) + "wait 300\n" + Snap("first.png"),
                            {});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.ReadFile("kirv.cfg"),
            Config("60  17  22  20", " 5  23  36  42", "61  27  55  63", "20  58  31  27", " 4"));
  PngImage before = Shot(first, "first.png");
  EXPECT_EQ(PixelAt(before, 320, 240), RegisterRgb(17, 22, 20));
  EXPECT_GT(CountColour(before, 0, 0, 58, 30, kYellow), 0);      // colour 14 = 11 + 3
  EXPECT_EQ(CountColour(before, 0, 0, 58, 30, kLightCyan), 0);

  // Passing the first run's directory lets the second start find the file just saved. Without it
  // there would be nothing to load.
  RunResult second = RunKirv("wait 500\n" + MoveTo(kBarRest) + "wait 300\n" + Snap("second.png"), {}, {}, first.dir);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  PngImage next = Shot(second, "second.png");
  EXPECT_EQ(PixelAt(next, 320, 240), RegisterRgb(17, 22, 20));
  EXPECT_GT(CountColour(next, 0, 0, 58, 30, kLightCyan), 0);
  EXPECT_EQ(CountColour(next, 0, 0, 58, 30, kYellow), 0);
}

// A settings file that cannot be replaced: a message, and the editor goes on
// with the colours as edited.
TEST(ColourEditor, UnwritableSettingsFileShowsAMessage) {
  // The file begins with the defaults, so the comparison at the end shows that the refused save
  // neither changed nor emptied it.
  auto ws = MakeWorkspace({{"kirv.cfg", kDefaults}});
  ASSERT_EQ(chmod((ws->path + "/kirv.cfg").c_str(), 0444), 0);
  RunResult run = RunKirv(Open() + Keys(">", 1) + Keys("X", 5) + Leave() + Snap("message.png") +
                              "key space\nwait 500\n" + Snap("after.png"),
                          {}, {}, ws->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "message.png")));
  EXPECT_GT(CountTones(run, 500), 0);
  EXPECT_EQ(run.ReadFile("kirv.cfg"), kDefaults);
  // Red stays at 22 - 5 = 17 on the screen although the file still says 22.
  EXPECT_EQ(PixelAt(Shot(run, "after.png"), 320, 400), RegisterRgb(17, 22, 20));
}

}  // namespace
