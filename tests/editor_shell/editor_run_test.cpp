// The editor itself, run headless from scripts: what a person sees in the
// snapshots, what the speaker played, and how the program ended.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editor/files/colour_settings.h"
#include "platform/platform.h"
#include "platform/graphics/graphics.h"
#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

using editor_run::Bar;
using editor_run::BarButton;
using editor_run::kBarGap;
using editor_run::kColourEditorPixel;
using editor_run::kConfirmBox;
using editor_run::kNo;
using editor_run::kYes;
using editor_run::MenuRow;
using editor_run::MoveTo;
using editor_run::PressAt;

// The runs' temporary directories go into a directory of this process with
// a valid DOS name. Beside other processes' runs a long directory name has a
// short form that depends on its neighbours, and the editor's change back to
// its start directory at the end could then find another directory or none.
struct PrivateTempDir {
  std::string path;
  PrivateTempDir() {
    // The remainder keeps at most seven digits, so with the K the name fits the eight characters
    // of a DOS name: process 12345678 gets K2345678.
    path = "/tmp/K" + std::to_string(getpid() % 10000000);
    std::filesystem::create_directories(path);
    // This runs while the global object is constructed, before main starts the tests, so TMPDIR is
    // already set when the first run makes its directory.
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~PrivateTempDir() {
    // With an error_code the removal reports failure instead of throwing, which would end the
    // process from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
} privateTempDir;

// A one-symbol library, enough for the editor to start.
const std::vector<RunFile> kLibrary = {
    {"sym_scr.idx", "R1  RES\r\n"},
    {"RES.scr", "10  5\r\nL-10  0 10  0\r\n"},
};

// A test that passes `{}` for the files gets a start directory without the symbol index; leaving
// the argument out gives the one-symbol library.
RunResult RunShell(const std::string& script, const std::vector<RunFile>& files = kLibrary,
                   const editor_run::Env& env = {}) {
  return editor_run::RunBareKirv(script, files, env);
}

// One change of the speaker: the clock time in milliseconds and the new frequency, where 0 means
// switched off. A beep is therefore two entries, and its length is the difference of their times.
struct Tone { long ms; int frequency; };

std::vector<Tone> ToneLog(const RunResult& run) {
  std::vector<Tone> tones;
  std::istringstream in(run.ReadFile(editor_run::kToneLog));
  std::string line;
  while (std::getline(in, line)) {
    // A malformed line fails the test but does not stop the reading, so the entries after it are
    // still returned and `t` keeps zeros for what could not be read.
    EXPECT_TRUE(std::regex_match(line, std::regex("[0-9]+ [0-9]+"))) << "tone log line: " << line;
    Tone t{};
    std::istringstream(line) >> t.ms >> t.frequency;
    tones.push_back(t);
  }
  return tones;
}

// Each tone of `frequency`, checked to last `ms` (in the clock's whole
// hundredths: up to one hundredth less); returns how many there were.
int CountBeeps(const std::vector<Tone>& tones, int frequency, int ms, int slack = 2) {
  int n = 0;
  for (size_t i = 0; i < tones.size(); ++i) {
    if (tones[i].frequency != frequency) continue;
    ++n;
    // The length comes from the next entry, which has to be the 0 that ends this tone. Entries
    // "1000 2800" and "1050 0" make one beep of 50 ms. With ms = 150 and the default slack,
    // lengths from 140 to 152 pass.
    EXPECT_LT(i + 1, tones.size()) << "the tone is switched off";
    if (i + 1 < tones.size()) {
      EXPECT_EQ(tones[i + 1].frequency, 0);
      long length = tones[i + 1].ms - tones[i].ms;
      EXPECT_GE(length, ms - 10) << frequency << " Hz at " << tones[i].ms;
      EXPECT_LE(length, ms + slack) << frequency << " Hz at " << tones[i].ms;
    }
  }
  return n;
}

// ---- What the screen should show ------------------------------------------------
// The reference pictures are drawn with the same platform in this process.

struct Reference {
  // Puts this process's own graphics state into the editor's start-up colours, undoing what an
  // earlier reference or test left in the registers. It does not clear the screen; ExpectTexts
  // does that itself before it draws.
  Reference() {
    SelectBackend("headless");
    ResetDacRegisters();
    DefaultColours();
  }
  // The colour a palette index shows with the editor's default colours.
  static Rgb Palette(int index) {
    // Building the object resets the global colours, so a test cannot use this function to look at
    // registers it has changed itself. The index is first mapped to its DAC register, because the
    // two numberings differ.
    Reference ref;
    int r, g, b;
    GetDacRegister(PaletteRegister(index), r, g, b);
    return RegisterRgb(r, g, b);
  }
};

// Palette indices, not the register numbers that kirv.cfg uses: the drawing area is index 12 here
// and register 60 there.
constexpr int kBar = 6, kScreen = 12, kFace = 5, kEdge = 13, kLabel = 4, kReadout = 11;

// Texts as the platform's fonts draw them, each in its own ink.
struct Placed {
  // The text is a view, so the string behind it has to live until the comparison is finished.
  int x, y;
  std::string_view text;
  Font font;
  int size;
  Rgb ink;
};

// Compares the shot's rectangle with the texts drawn on `paper`.
void ExpectTexts(const PngImage& shot, const std::vector<Placed>& texts, Rgb paper, int x1, int y1,
                 int x2, int y2, const char* what) {
  Reference ref;
  ClearScreen(0);
  // Each text is drawn in colour k + 1, so a pixel's value leads back to the text it belongs to
  // and 0 is left for the paper. A pixel of 2 is the second text's and is compared with
  // texts[1].ink. This lets texts with different inks share one pass over the rectangle.
  for (size_t k = 0; k < texts.size(); ++k) {
    SetFont(texts[k].font, texts[k].size);
    SetColour(static_cast<int>(k) + 1);
    OutTextXY(texts[k].x, texts[k].y, texts[k].text);
  }
  int mismatches = 0, lit = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      int k = GetPixel(x, y);
      lit += k != 0;
      mismatches += PixelAt(shot, x, y) != (k == 0 ? paper : texts[static_cast<size_t>(k) - 1].ink);
    }
  // Had the reference drawn nothing in the rectangle, a shot of bare paper would match it
  // perfectly; asking for at least one lit pixel rules that out.
  EXPECT_GT(lit, 0) << what;
  EXPECT_EQ(mismatches, 0) << what << ": \"" << texts[0].text << "\" at (" << texts[0].x << ", "
                           << texts[0].y << ")";
}

// One text, compared with a pixel of paper all round it.
void ExpectText(const PngImage& shot, int x, int y, std::string_view text, Font font, int size,
                Rgb ink, Rgb paper, const char* what) {
  Reference ref;
  SetFont(font, size);
  // The size depends on the current font, so it is measured after SetFont. For "Quit ?" in the 8x8
  // font at (284, 180) the width is 48 and the height 8, and the compared rectangle runs from
  // (283, 179) to (332, 188).
  int width = TextWidth(text), height = TextHeight();
  ExpectTexts(shot, {{x, y, text, font, size, ink}}, paper, x - 1, y - 1, x + width, y + height, what);
}

// The numbers are passed as the four characters shown, padded on the left, as in "  52". Labels
// and values are compared in one rectangle, so digits left over from an earlier, longer value
// count as mismatches.
void ExpectReadout(const PngImage& shot, const char* x4, const char* y4) {
  Rgb bar = Reference::Palette(kBar), readout = Reference::Palette(kReadout);
  ExpectTexts(shot,
              {{10, 4, "X=", Font::Stroked, 4, readout}, {10, 13, "Y=", Font::Stroked, 4, readout},
               {23, 4, x4, Font::Stroked, 4, readout}, {23, 13, y4, Font::Stroked, 4, readout}},
              bar, 8, 2, 50, 25, "readout");
}

// The arrow's hot spot at (x, y) over a background colour.
void ExpectArrow(const PngImage& shot, int x, int y, Rgb background) {
  // A dot is a pixel the arrow leaves alone, F is palette index 15 and a digit is its own index.
  // The hot spot is the top left pixel of the 12 by 16 picture, and the background under it must
  // be one flat colour.
  static const char* const rows[16] = {
      "88..........", "8F8.........", "8FF8........", ".8FF8.......",
      "..8FF8......", "..88FF8.....", ".8FF8FF8....", "8F7F1FFF8...",
      "88871FFFF8..", "8FF1FF77F8..", ".8FFF777778.", "..8777777718",
      "...887777118", ".....8888118", "......88778.", ".......888..",
  };
  int mismatches = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 12; ++j) {
      char c = rows[i][j];
      Rgb want = c == '.' ? background : Reference::Palette(c == 'F' ? 15 : c - '0');
      mismatches += PixelAt(shot, x + j, y + i) != want;
    }
  EXPECT_EQ(mismatches, 0) << "arrow at (" << x << ", " << y << ")";
}

const char* const kLabels[10] = {"File", "Text", "Undo", "Line", " Sym ", " Rot ", "Print", "Info", "Help", "Quit"};

// ---- Start-up ---------------------------------------------------------------------

TEST(EditorRun, StartUpScreen) {
  RunResult run = RunShell("wait 300\nsnap start.png\nend\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("start.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  Rgb bar = Reference::Palette(kBar), screen = Reference::Palette(kScreen);
  // The reference takes its colours from the same DefaultColours that the editor's settings code
  // provides, so a wrong default would agree with itself. These two checks against literal
  // register values break that circle.
  EXPECT_EQ(bar, RegisterRgb(58, 31, 27));
  EXPECT_EQ(screen, RegisterRgb(22, 22, 20));

  // The flat bar, its black bottom line and the drawing area from row 31.
  EXPECT_EQ(CountColour(shot, 0, 0, 639, 2, bar), 640 * 3);
  EXPECT_EQ(CountColour(shot, 0, 26, 639, 29, bar), 640 * 4);
  EXPECT_EQ(CountColour(shot, 0, 30, 639, 30, Rgb(0, 0, 0)), 640);
  // The arrow's box holds some background pixels between its outlines. Subtracting them leaves the
  // count outside the box, which must be all 449 rows of 640 less the box's 12 x 16 pixels,
  // however many of those are see-through.
  EXPECT_EQ(CountColour(shot, 0, 31, 639, 479, screen) - CountColour(shot, 320, 100, 331, 115, screen),
            640 * 449 - 12 * 16);
  ExpectArrow(shot, 320, 100, screen);

  // Ten framed buttons at a pitch of 56 from x = 64, labels centred.
  for (int i = 0; i < 10; ++i) {
    // A button covers x to x + 50, with a black frame one pixel outside it on each side. The last
    // one, Quit, starts at 64 + 56 x 9 = 568 and ends at 618.
    int x = 64 + 56 * i;
    EXPECT_EQ(PixelAt(shot, x + 3, 8), Reference::Palette(kFace)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x, 10), Reference::Palette(kEdge)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x + 50, 10), Reference::Palette(8)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x - 1, 10), Rgb(0, 0, 0)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x + 51, 10), Rgb(0, 0, 0)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x + 10, 3), Rgb(0, 0, 0)) << kLabels[i];
    EXPECT_EQ(PixelAt(shot, x + 10, 25), Rgb(0, 0, 0)) << kLabels[i];
    std::string_view label = kLabels[i];
    // Labels of five characters, counting the spaces in " Sym " and " Rot ", are 40 pixels wide
    // and start at 70; those of four are 32 wide and start at 74. Both are centred on 90 in the
    // first button.
    int lx = 70 + 56 * i + (label.size() == 4 ? 4 : 0);
    ExpectText(shot, lx, 12, label, Font::Bitmap8x8, 1, Reference::Palette(kLabel),
               Reference::Palette(kFace), "button label");
  }
  ExpectReadout(shot, " 320", " 100");
}

TEST(EditorRun, ReadoutFollowsTheMouse) {
  RunResult run = RunShell(
      "wait 300\nmove 200 150\nwait 100\nsnap area.png\n"
      "move 52 8\nwait 100\nsnap bar.png\n"
      "move 639 479\nwait 100\nsnap corner.png\nend\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage area = ReadPng(run.Path("area.png"));
  ASSERT_TRUE(area.ok()) << area.error;
  ExpectReadout(area, " 200", " 150");
  ExpectArrow(area, 200, 150, Reference::Palette(kScreen));
  ExpectReadout(ReadPng(run.Path("bar.png")), "  52", "   8");
  // In pointer mode the sprite stays on the screen: x at most 628, y 464.
  PngImage corner = ReadPng(run.Path("corner.png"));
  // The arrow is 12 by 16 pixels, so 640 - 12 = 628 and 480 - 16 = 464 are the last positions that
  // keep it whole. The readout shows this limited position, not the 639, 479 the script asked for.
  ExpectReadout(corner, " 628", " 464");
  ExpectArrow(corner, 628, 464, Reference::Palette(kScreen));
}

// The headless editor's mouse and keys are its script: without one it says
// so and stops before it starts, with nothing opened and no beep.
TEST(EditorRun, HeadlessWithoutAScriptAsksForOne) {
  RunResult run = RunShell("");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "KIRV_SCRIPT: a headless run (KIRV_DISPLAY=headless) needs a script of mouse and key commands\n");
  EXPECT_TRUE(ToneLog(run).empty());
  // The printer's file appears as soon as the editor opens the printer, even if nothing is sent,
  // so its absence shows that the run stopped before that step.
  EXPECT_FALSE(run.Exists("LPT1.PCL"));
}

TEST(EditorRun, ThePromptBlinksOnAcrossMidnight) {
  // The prompt opens before midnight and its blinking waits cross it.
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 1500\ntype ab\nkey Enter\nwait 800\n"
      "move 300 300\nwait 200\nsnap placing.png\n" + MoveTo(BarButton(Bar::Quit)) + "wait 200\nclick left\nwait 500\n" +
          PressAt(MenuRow(kConfirmBox, kYes)),
      kLibrary, {{"KIRV_CLOCK", "23:59:59.00"}});
  // The clock starts one second before midnight. The prompt is opened after about 300 ms, and the
  // 1500 ms wait that follows carries its blinking past the point where the time of day falls back
  // to zero. That the typed text can still be placed, and Quit confirmed, shows that the waits
  // came to an end.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("Wait Time Problem"), std::string::npos) << run.err;
  PngImage shot = ReadPng(run.Path("placing.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  ExpectReadout(shot, " 300", " 300");
  EXPECT_GT(CountColour(shot, 300, 300, 314, 308, Reference::Palette(15)), 0) << "the text cursor";
}

// ---- The missing index ---------------------------------------------------------------

// The text cells' 8x16 glyphs at a cell, light grey on black.
void ExpectTextCells(const PngImage& shot, int column, int row, std::string_view text) {
  // Text mode has 25 rows of 16 pixels, hence a picture 400 high. A failure here leaves this
  // helper before it reads pixels by text-mode positions, but the calling test goes on.
  ASSERT_EQ(shot.height, 400) << "text mode";
  int mismatches = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t* glyph = Glyph8x16(static_cast<unsigned char>(text[k]));
    // Columns and rows count from 1: column 28, row 10 begins at pixel (216, 144).
    int x0 = (column - 1 + static_cast<int>(k)) * 8, y0 = (row - 1) * 16;
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b) {
        bool on = glyph[r] & (0x80 >> b);
        // Whatever is not black counts as lit, so the shapes of the characters are compared but
        // not the shade of their ink.
        bool lit = PixelAt(shot, x0 + b, y0 + r) != Rgb(0, 0, 0);
        mismatches += on != lit;
      }
  }
  EXPECT_EQ(mismatches, 0) << "\"" << text << "\" at column " << column << ", row " << row;
}

TEST(EditorRun, MissingIndexAsksAndNEnds) {
  RunResult run = RunShell("wait 300\nsnap ask.png\nclick left 100 100\nwait 300\nsnap still.png\nkey n\n", {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage ask = ReadPng(run.Path("ask.png"));
  ASSERT_TRUE(ask.ok()) << ask.error;
  ExpectTextCells(ask, 28, 10, "No SYM_SCR.IDX file");
  ExpectTextCells(ask, 32, 12, "Continue (Y/N)? ");
  // The mouse is not in use yet: the click is no answer.
  PngImage still = ReadPng(run.Path("still.png"));
  // If the click had been taken for an answer, the question would be gone from this second
  // snapshot or the snapshot would not have been made.
  ASSERT_TRUE(still.ok()) << "still asking after the click: " << still.error;
  ExpectTextCells(still, 28, 10, "No SYM_SCR.IDX file");
  EXPECT_EQ(CountBeeps(ToneLog(run), 500, 150), 1);
}

TEST(EditorRun, MissingIndexYGoesOnToTheFailedRead) {
  // After "y" the symbol table cannot be built: a failed file operation.
  RunResult run = RunShell("wait 300\nkey y\nwait 2000\n", {});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // The message may arrive on either stream, so both are searched together.
  EXPECT_NE((run.out + run.err).find("Runtime error 2"), std::string::npos) << run.out << run.err;
}

// ---- Quit -----------------------------------------------------------------------------

TEST(EditorRun, QuitYesEnds) {
  RunResult run = RunShell("wait 300\n" + PressAt(BarButton(Bar::Quit)) + "wait 300\nsnap quit.png\n" +
                           PressAt(MenuRow(kConfirmBox, kYes)) + "wait 5000\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The script still has a wait of 5000 ms after Yes. An editor that ignored the answer would use
  // it up and report the script's end, so the absence of that message shows that Yes itself ended
  // the run.
  EXPECT_EQ(run.err.find("script ended"), std::string::npos) << "it ended on Yes";
  PngImage shot = ReadPng(run.Path("quit.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  // The menu at (270, 170): 8 x 6 + 55 wide, 30 x 2 + 43 high.
  Rgb grey = Reference::Palette(7), blue = Reference::Palette(1), white = Reference::Palette(15);
  EXPECT_EQ(PixelAt(shot, 270, 200), white);
  // Both sizes come to 103, which puts the right edge at 270 + 103 = 373 and the bottom edge at
  // 170 + 103 = 273. One pixel further, at 374 and 274, the drawing area must be untouched.
  EXPECT_EQ(PixelAt(shot, 373, 200), Reference::Palette(8));
  EXPECT_EQ(PixelAt(shot, 374, 200), Reference::Palette(kScreen));
  EXPECT_EQ(PixelAt(shot, 300, 273), Reference::Palette(8));
  EXPECT_EQ(PixelAt(shot, 300, 274), Reference::Palette(kScreen));
  EXPECT_EQ(PixelAt(shot, 275, 230), grey);
  EXPECT_EQ(PixelAt(shot, 284, 230), blue);
  EXPECT_EQ(PixelAt(shot, 294, 246), Reference::Palette(3)) << "the second button square";
  ExpectText(shot, 284, 180, "Quit ?", Font::Bitmap8x8, 1, Reference::Palette(4), grey, "title");
  ExpectText(shot, 308, 241, "No", Font::Bitmap8x8, 1, Reference::Palette(14), blue, "choice");
  // The script presses twice, once on the bar and once in the menu, but a single beep of this
  // pitch is expected.
  EXPECT_EQ(CountBeeps(ToneLog(run), 2800, 50), 1);
}

TEST(EditorRun, QuitSendsPortraitToAReadyPrinter) {
  const std::string quit = "wait 300\n" + PressAt(BarButton(Bar::Quit)) + "wait 300\n" +
                           PressAt(MenuRow(kConfirmBox, kYes)) + "wait 5000\n";
  RunResult ready = RunShell(quit);
  EXPECT_EQ(ready.exitCode, 0) << ready.out << ready.err;
  // The whole file is compared, so the portrait command has to be the only thing sent during a
  // session without printing.
  EXPECT_EQ(ready.ReadFile("LPT1.PCL"), "\x1b&l0O");
  RunResult noPaper = RunShell(quit, kLibrary, {{"KIRV_PRINTER_STATUS", "0x30"}});
  EXPECT_EQ(noPaper.exitCode, 0) << noPaper.err;
  // Existence is checked apart from the content, so that the empty string below stands for a
  // printer that was opened and sent nothing.
  EXPECT_TRUE(noPaper.Exists("LPT1.PCL"));
  EXPECT_EQ(noPaper.ReadFile("LPT1.PCL"), "");
}

// The printer is opened again when the user prints (tests/printing).
TEST(EditorRun, APrinterThatCannotBeOpenedDoesNotStopTheStart) {
  RunResult run = RunShell("wait 300\nsnap start.png\nend\n", kLibrary,
                           {{"KIRV_PRINTER", "/nonexistent-dir/out.pcl"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ((run.out + run.err).find("Runtime error"), std::string::npos) << run.out << run.err;
  // The snapshot can be taken only once the editor is running its script, so it shows that the
  // start was completed without the printer.
  EXPECT_TRUE(run.Exists("start.png"));
}

TEST(EditorRun, AGraphicsScreenThatCannotBeOpenedStopsTheStart) {
  RunRequest r;
  r.program = BinPath("kirvanto");
  r.files = kLibrary;
  // The request is built by hand because this run must not use the headless display. A video
  // driver name that SDL does not know makes the opening fail on every machine, and the dummy
  // audio driver avoids a need for sound hardware.
  r.env = {{"KIRV_DISPLAY", "sdl"}, {"SDL_VIDEODRIVER", "kirv-no-such-driver"}, {"SDL_AUDIODRIVER", "dummy"},
           {"KIRV_TONE_LOG", editor_run::kToneLog}};
  RunResult run = RunProgram(r);
  // The editor ends with 0 here although the screen failed to open, so the message on the output
  // is what tells this case from an ordinary end.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Graphics error:"), std::string::npos) << run.out << run.err;
  // Without the headless display the clock is the real one.
  EXPECT_EQ(CountBeeps(ToneLog(run), 500, 150, 100), 1);
}

TEST(EditorRun, WithoutAWindowTheIndexQuestionIsAnsweredAtTheTerminal) {
  RunRequest r;
  r.program = BinPath("kirvanto");
  r.env = {{"KIRV_DISPLAY", "sdl"}, {"SDL_VIDEODRIVER", "kirv-no-such-driver"}, {"SDL_AUDIODRIVER", "dummy"}};
  // The answer is a single character with no line end after it, so the question must be satisfied
  // by the key alone.
  r.stdinText = "y";
  RunResult run = RunProgram(r);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("No SYM_SCR.IDX file"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Continue (Y/N)?"), std::string::npos) << run.out;   // plain lines lose the trailing space
  EXPECT_NE(run.out.find("Graphics error:"), std::string::npos) << "after Y it went on" << run.out;
  r.stdinText = "";   // the end of input is no Y
  RunResult ended = RunProgram(r);
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  // Both runs end with 0; what separates them is that this one never got as far as trying to open
  // the screen.
  EXPECT_EQ(ended.out.find("Graphics error:"), std::string::npos) << ended.out;
}

TEST(EditorRun, QuitNoRestoresTheScreen) {
  // Both snapshots are taken with the pointer on the Quit button. The arrow and the readout are
  // part of the picture, so another position would make the images differ even if the menu had
  // restored everything beneath it.
  RunResult run = RunShell(
      "wait 300\n" + MoveTo(BarButton(Bar::Quit)) + "wait 100\nsnap before.png\nclick left\nwait 300\n" +
      PressAt(MenuRow(kConfirmBox, kNo)) + "wait 300\n" + MoveTo(BarButton(Bar::Quit)) +
      "wait 100\nsnap after.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string why;
  EXPECT_TRUE(SameImage(ReadPng(run.Path("before.png")), ReadPng(run.Path("after.png")), &why)) << why;
}

TEST(EditorRun, PressOutsideEveryButtonDoesNothing) {
  // Two presses are tried, one in the gap of the bar and one at its left edge at (0, 10). The
  // pointer returns to the gap before the second snapshot so that the whole screen can be
  // compared.
  RunResult run = RunShell(
      "wait 300\n" + MoveTo(kBarGap) + "wait 100\nsnap before.png\nclick left\nclick left 0 10\nwait 300\n" +
      MoveTo(kBarGap) + "wait 100\nsnap after.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string why;
  EXPECT_TRUE(SameImage(ReadPng(run.Path("before.png")), ReadPng(run.Path("after.png")), &why)) << why;
  // No tone at all is allowed, so a stray press gives neither a click nor an error beep.
  EXPECT_TRUE(ToneLog(run).empty());
}

// ---- The text prompt and placement ----------------------------------------------------

TEST(EditorRun, TextPromptKeysAndErrorBeeps) {
  // a, Left (no character), F1, b, ~ and Enter: Left, F1 and Enter beep.
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 500\nkey a\nwait 200\nkey Left\nwait 300\nkey F1\nwait 300\n"
      "type b~\nwait 300\nsnap typed.png\nkey Enter\nwait 800\n"
      "move 103 202\nwait 200\nsnap placing.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage typed = ReadPng(run.Path("typed.png"));
  ASSERT_TRUE(typed.ok()) << typed.error;
  ExpectTexts(typed, {{220, 209, "ENTER TEXT : ", Font::Bitmap8x8, 1, Reference::Palette(14)}},
              Reference::Palette(4), 219, 208, 319, 217, "prompt");
  ExpectText(typed, 260, 235, "(Hit Esc to Cancel)", Font::Bitmap8x8, 1, Reference::Palette(10),
             Reference::Palette(4), "prompt");
  std::vector<Tone> tones = ToneLog(run);
  EXPECT_EQ(CountBeeps(tones, 1500, 100), 3);
  // Three beeps, each with its switching off, account for all six entries; the keys a, b and ~
  // therefore made no sound.
  EXPECT_EQ(tones.size(), 6u);

  // The placement cursor follows on the 4-pixel grid; the readout shows the snapped position.
  PngImage placing = ReadPng(run.Path("placing.png"));
  ASSERT_TRUE(placing.ok()) << placing.error;
  // Positions are taken down to a multiple of 4: 103 becomes 100 and 202 becomes 200.
  ExpectReadout(placing, " 100", " 200");
  // The cursor is 6 pixels wide for each character plus 2: 20 for "ab~", 14 for "ab" and 74 for
  // twelve letters.
  EXPECT_GT(CountColour(placing, 100, 200, 100 + 6 * 3 + 2, 208, Reference::Palette(15)), 0);
}

TEST(EditorRun, PlacementCursorFollowsOnTheGrid) {
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 500\ntype ab\nkey Enter\nwait 800\n"
      "move 103 202\nwait 100\nsnap first.png\n"
      "move 100 200\nwait 100\nmoveby 3 0\nwait 100\nsnap three.png\n"
      "moveby 1 0\nwait 100\nsnap four.png\n"
      "click left\nwait 300\nmove 300 300\nwait 100\nsnap placed.png\n"
      "move 639 300\nwait 100\nsnap right.png\n" +
      MoveTo(BarButton(Bar::Info)) + "wait 100\nclick left\nwait 400\nsnap info.png\nkey space\nwait 400\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Rgb white = Reference::Palette(15);
  PngImage first = ReadPng(run.Path("first.png"));
  ASSERT_TRUE(first.ok()) << first.error;
  ExpectReadout(first, " 100", " 200");
  // A move of 3 pixels from the cursor leaves it; the fourth moves it on the grid.
  ExpectReadout(ReadPng(run.Path("three.png")), " 100", " 200");
  PngImage four = ReadPng(run.Path("four.png"));
  ExpectReadout(four, " 104", " 200");
  // The cursor now starts at 104, so white in columns 100 to 103 could come only from its previous
  // position.
  EXPECT_EQ(CountColour(four, 100, 200, 103, 209, white), 0) << "nothing left where the cursor was";
  // The left click placed the picture; the cursor went on without it.
  PngImage placed = ReadPng(run.Path("placed.png"));
  ExpectReadout(placed, " 300", " 300");
  // The cursor lay over this spot in the earlier picture and has left it in this one. Equal counts
  // mean that the placed text has as many white pixels as the cursor showed; the next check makes
  // sure that this is not zero.
  EXPECT_EQ(CountColour(placed, 104, 200, 118, 208, white), CountColour(four, 104, 200, 118, 208, white));
  EXPECT_GT(CountColour(placed, 104, 200, 118, 208, white), 0);
  EXPECT_GT(CountColour(placed, 300, 300, 314, 308, white), 0);
  // The cursor's rectangle never crosses the right edge: 639 - 14.
  ExpectReadout(ReadPng(run.Path("right.png")), " 624", " 300");
  PngImage info = ReadPng(run.Path("info.png"));
  // The panel counts the placed text although its label speaks of symbols. The 1 shows that the
  // click stored an element and did not merely leave a picture on the screen.
  ExpectText(info, 365, 245, "1", Font::Bitmap8x8, 1, Reference::Palette(14), Reference::Palette(2), "count");
  std::vector<Tone> tones = ToneLog(run);
  EXPECT_EQ(CountBeeps(tones, 2800, 50), 1) << "the placing click";
}

TEST(EditorRun, APressAsTheCursorEntersTheBarStillPlaces) {
  // The move into the bar and the press arrive in the same poll.
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 500\ntype ab\nkey Enter\nwait 800\n"
      "move 300 300\nwait 100\nmove 201 22\ndown left\nwait 100\nup left\nwait 300\n"
      "move 300 300\nwait 100\nsnap placed.png\n" +
      MoveTo(BarButton(Bar::Info)) + "wait 100\nclick left\nwait 400\nsnap info.png\nkey space\nwait 400\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage placed = ReadPng(run.Path("placed.png"));
  ASSERT_TRUE(placed.ok()) << placed.error;
  // The press at (201, 22) is on the Undo button, which covers x from 176 to 226, but it has to
  // act as a placing click because the cursor was still being carried. The text lands at the
  // snapped position, inside the bar.
  EXPECT_GT(CountColour(placed, 200, 20, 214, 28, Reference::Palette(15)), 0) << "placed at (200, 20)";
  PngImage info = ReadPng(run.Path("info.png"));
  // A count of 1 also shows that the press was not passed on to Undo afterwards.
  ExpectText(info, 365, 245, "1", Font::Bitmap8x8, 1, Reference::Palette(14), Reference::Palette(2), "count");
  EXPECT_EQ(CountBeeps(ToneLog(run), 2800, 50), 1) << "the placing click";
}

TEST(EditorRun, ALongTextsLimitsHoldInTheBar) {
  // cursorWidth 74: the mouse stops at x = 565, the one x of "Quit" it can
  // reach. The prompt takes one key per blink, so twelve keys need time.
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 500\ntype abcdefghijkl\nkey Enter\nwait 2500\n"
      "move 300 300\nwait 100\nmove 639 15\nwait 100\nsnap limit.png\n"
      "click left\nwait 300\nsnap quit.png\n" + PressAt(MenuRow(kConfirmBox, kYes)) + "wait 5000\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("script ended"), std::string::npos) << "it ended on Yes";
  PngImage limit = ReadPng(run.Path("limit.png"));
  ASSERT_TRUE(limit.ok()) << limit.error;
  // In the bar the position is not snapped to the grid: 639 - 74 = 565 is shown as it is, and so
  // is 15. In the drawing area the limit of a two-letter text, 625, is taken down to 624.
  ExpectReadout(limit, " 565", "  15");
  PngImage quit = ReadPng(run.Path("quit.png"));
  ASSERT_TRUE(quit.ok()) << quit.error;
  ExpectText(quit, 284, 180, "Quit ?", Font::Bitmap8x8, 1, Reference::Palette(4), Reference::Palette(7), "title");
}

TEST(EditorRun, TheCursorAtTheBottomLeavesNoTrace) {
  // The cursor's rectangle reaches 56 rows below the screen; only what is on it is kept.
  RunResult run = RunShell(
      "wait 300\nmove 300 300\nwait 100\nsnap before.png\n" +
      PressAt(BarButton(Bar::Text)) + "wait 500\ntype ab\nkey Enter\nwait 800\n"
      "move 300 479\nwait 100\nsnap bottom.png\nmove 300 300\nwait 100\n" + MoveTo(BarButton(Bar::Text)) +
      "wait 100\nclick left\nwait 500\nkey Enter\nwait 800\nmove 300 300\nwait 100\nsnap after.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage bottom = ReadPng(run.Path("bottom.png"));
  ASSERT_TRUE(bottom.ok()) << bottom.error;
  // Unlike the right edge, the bottom does not hold the cursor back by its height: 479 is only
  // snapped to 476, which leaves four rows of it visible.
  ExpectReadout(bottom, " 300", " 476");
  EXPECT_GT(CountColour(bottom, 300, 476, 314, 479, Reference::Palette(15)), 0) << "the cursor's top rows";
  // An empty text ends placement: the arrow is back and nothing is left below.
  std::string why;
  EXPECT_TRUE(SameImage(ReadPng(run.Path("before.png")), ReadPng(run.Path("after.png")), &why)) << why;
}

TEST(EditorRun, TopLeftPixelOpensTheColourEditor) {
  RunResult run = RunShell("wait 300\n" + MoveTo(kColourEditorPixel) + "wait 100\nsnap before.png\nclick left\nwait 500\nsnap editor.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string why;
  // Only some change is asked for; what the colour editor draws is not examined here.
  EXPECT_FALSE(SameImage(ReadPng(run.Path("before.png")), ReadPng(run.Path("editor.png")), &why));
}

// ---- Info -------------------------------------------------------------------------------

TEST(EditorRun, InfoPanelShowsAndRestoresExactly) {
  RunResult run = RunShell(
      "wait 300\n" + MoveTo(BarButton(Bar::Info)) + "wait 100\nsnap before.png\nclick left\nwait 400\nsnap info.png\n"
      "key space\nwait 400\n" + MoveTo(BarButton(Bar::Info)) + "wait 100\nsnap after.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage info = ReadPng(run.Path("info.png"));
  ASSERT_TRUE(info.ok()) << info.error;
  Rgb green = Reference::Palette(2), yellow = Reference::Palette(14), black(0, 0, 0);
  ExpectText(info, 228, 165, "KIRVANTO  ver : 1.1", Font::Stroked, 6, Reference::Palette(1), green, "title");
  ExpectTexts(info,
              {{230, 210, "Schematic Name : ", Font::Bitmap8x8, 1, black},
               {230, 235, "# Symbols in    ", Font::Bitmap8x8, 1, black},
               {230, 245, "     Schematic :", Font::Bitmap8x8, 1, black},
               {230, 270, "Free Ram Memory:", Font::Bitmap8x8, 1, black},
               {365, 210, "None", Font::Bitmap8x8, 1, yellow},
               {365, 245, "0", Font::Bitmap8x8, 1, yellow}},
              green, 229, 205, 420, 266, "labels and values");
  // The amount of free memory depends on the run, so its digits are not compared. Yellow must
  // appear between columns 365 and 437, and none may follow up to 449.
  EXPECT_GT(CountColour(info, 365, 270, 437, 277, yellow), 0) << "the free memory figure";
  EXPECT_EQ(CountColour(info, 438, 270, 449, 277, yellow), 0) << "the figure stays in the panel";
  EXPECT_EQ(CountBeeps(ToneLog(run), 1500, 100), 1);
  std::string why;
  // The pointer is put back on the Info button before the second snapshot, so a difference could
  // come only from what the panel failed to restore.
  EXPECT_TRUE(SameImage(ReadPng(run.Path("before.png")), ReadPng(run.Path("after.png")), &why)) << why;
}

TEST(EditorRun, InfoEndsPlacement) {
  RunResult run = RunShell(
      "wait 300\n" + PressAt(BarButton(Bar::Text)) + "wait 500\ntype ab\nkey Enter\nwait 800\n" +
      MoveTo(BarButton(Bar::Info)) + "wait 100\nclick left\nwait 400\nkey space\nwait 400\n"
      "move 200 200\nwait 100\nsnap after.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("after.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  // The readout cannot tell the two modes apart here, since 200 is a multiple of 4 and would be
  // shown the same during placement. The arrow in place of the text cursor is what proves that
  // placement has ended.
  ExpectArrow(shot, 200, 200, Reference::Palette(kScreen));
  ExpectReadout(shot, " 200", " 200");
}

// ---- Colours ------------------------------------------------------------------------------

TEST(EditorRun, ColourFileRecoloursBarAndDrawingArea) {
  // The file is added to a copy of the library because the editor would otherwise stop at the
  // question about the missing index.
  std::vector<RunFile> files = kLibrary;
  files.push_back({"kirv.cfg",
                   "60   0   0   0  Screen - Pal_Num,R,G,B\r\n"
                   " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
                   "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
                   "20  10  20  30  Bar - Pal_Num,R,G,B\r\n"
                   "14              Button Text - Pal_num,R,G,B\r\n"});
  RunResult run = RunShell("wait 300\nmove 200 300\nwait 100\nsnap start.png\nend\n", files);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("start.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(PixelAt(shot, 400, 100), Rgb(0, 0, 0)) << "the drawing area";
  // The bar's line gives register 20 the levels 10, 20 and 30, and these have to reach the screen
  // in that order.
  EXPECT_EQ(PixelAt(shot, 2, 27), RegisterRgb(10, 20, 30)) << "the bar";
  // The last line of the file holds a palette index alone, so the label's ink changes from index 4
  // to 14. The face is still compared with the default because the file gives it the same levels.
  ExpectText(shot, 74, 12, "File", Font::Bitmap8x8, 1, Reference::Palette(14), Reference::Palette(kFace),
             "label in the text colour");
}

TEST(EditorRun, ColourFileNamingAnotherRegisterLeavesTheDrawingArea) {
  std::vector<RunFile> files = kLibrary;
  // The first line puts its red into register 2, while the drawing area goes on showing register
  // 60, which this file never sets.
  files.push_back({"kirv.cfg", " 2  63   0   0\r\n 5  23  36  42\r\n61  27  55  63\r\n20  58  31  27\r\n 4\r\n"});
  RunResult run = RunShell("wait 300\nsnap start.png\nend\n", files);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("start.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  // Without the defaults the drawing area keeps the display's standard colour.
  ResetDacRegisters();
  int r, g, b;
  // The register is read directly because Reference::Palette would load the editor's default
  // colours first and hide the standard one.
  GetDacRegister(60, r, g, b);
  EXPECT_EQ(PixelAt(shot, 400, 100), RegisterRgb(r, g, b));
  // The editor's own default for the drawing area is a different colour, so this confirms that a
  // file which was read does not get that default filled in.
  EXPECT_NE(PixelAt(shot, 400, 100), RegisterRgb(22, 22, 20));
}

}  // namespace
