// The drawing tools driven through the editor itself: headless scripts that
// pick, place, draw, erase and undo, and what the user gets back (the saved
// file, the screen, the tone log).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;

constexpr Rgb kWhite(255, 255, 255);
constexpr Rgb kGrey(85, 85, 85);

// An arrow that shows every turn and flip: a shaft, a head up at the
// right end and a stem down from the origin. Its extent is 12 to either
// side and 8 above and below, as its header says.
const char* const kArrow = "12  8\r\nL-12  0 12  0\r\nL 12  0  6 -6\r\nL  0  0  0  8\r\n";

std::string Index(const std::vector<std::string>& names) {
  std::string s;
  for (size_t i = 0; i < names.size(); ++i) s += "SYM " + names[i] + "\r\n";
  return s;
}

// A library of `count` small symbols S1, S2, ... with ARROW first.
std::vector<RunFile> Library(int count) {
  std::vector<std::string> names = {"ARROW"};
  std::vector<RunFile> files = {{"ARROW.scr", kArrow}};
  for (int i = 2; i <= count; ++i) {
    names.push_back("S" + std::to_string(i));
    files.push_back({names.back() + ".scr", "04  4\r\nL -4  0  4  0\r\nL  0 -4  0  4\r\n"});
  }
  files.push_back({"sym_scr.idx", Index(names)});
  return files;
}

// Script pieces. Every step waits first, so no click falls into a beep.
struct Script {
  std::string text = "wait 1500\n";
  Script& Add(const std::string& line) {
    text += "wait 400\n" + line + "\n";
    return *this;
  }
  Script& Click(editor_run::Place p, const char* button = "left") {
    return Add("move " + At(p)).Add("click " + std::string(button) + " " + At(p));
  }
  Script& Click(int x, int y, const char* button = "left") { return Click(editor_run::Place{x, y}, button); }
  Script& Sym() { return Click(BarButton(Bar::Sym)); }
  Script& LineButton(const char* button = "left") { return Click(BarButton(Bar::Line), button); }
  Script& Undo() { return Click(BarButton(Bar::Undo)); }
  Script& Orientation(char o) { return Click(RotationCell(o)); }
  Script& PickAndTurn(int cell, char o) { return Sym().Click(PickerCell(cell)).Orientation(o); }
  Script& Place(int x, int y) { return Click(x, y); }
  Script& Save(const std::string& name) {
    return Click(BarButton(Bar::File)).Click(MenuRow(kFileMenu, kSave)).Add("type " + name).Add("key Enter");
  }
  Script& Snap(const std::string& file) { return Add("snap " + file); }
  std::string End() { return text + "wait 500\nend\n"; }
};

RunResult RunWithTones(const std::string& script, std::vector<RunFile> files) { return RunKirv(script, files); }

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The tone log's frequencies in order (silences left out).
std::vector<int> Tones(const RunResult& run) {
  std::vector<int> tones;
  std::istringstream in(run.ReadFile(kToneLog));
  long ms;
  int frequency;
  while (in >> ms >> frequency)
    if (frequency != 0) tones.push_back(frequency);
  return tones;
}

int CountOf(const std::vector<int>& v, int x) {
  int n = 0;
  for (int e : v) n += e == x;
  return n;
}

std::string Sym(const std::string& name, char o, int x, int y) {
  std::string s = name;
  s.resize(9, ' ');
  s += o;
  auto number = [](int v) { std::string t = std::to_string(v); return std::string(4 - t.size(), ' ') + t; };
  return s + number(x) + number(y);
}

TEST(EditorFlow, PlacesInAllEightOrientations) {
  Script s;
  const std::string order = "RrUuLlDd";
  for (size_t i = 0; i < order.size(); ++i) s.PickAndTurn(0, order[i]).Place(60 + 64 * static_cast<int>(i), 200);
  s.Add("move " + At(kBarRest)).Snap("placed.png");   // the placed pictures
  s.Place(600, 300).Undo().Snap("redrawn.png");   // one more and undo: the eight redrawn
  RunResult run = RunWithTones(s.Save("EIGHT").End(), Library(3));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage placed = ReadPng(run.Path("placed.png")), redrawn = ReadPng(run.Path("redrawn.png"));
  ASSERT_TRUE(placed.ok() && redrawn.ok());
  int differ = 0;
  for (int y = 32; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differ += !(PixelAt(placed, x, y) == PixelAt(redrawn, x, y));
  EXPECT_EQ(differ, 0);
  EXPECT_GT(CountColour(redrawn, 0, 32, 639, 479, kWhite), 8 * 30);
  std::vector<std::string> expected;
  for (size_t i = 0; i < order.size(); ++i) expected.push_back(Sym("ARROW", order[i], 60 + 64 * static_cast<int>(i), 200));
  EXPECT_EQ(Lines(run.ReadFile("EIGHT.krv")), expected);
}

// Header fields stand in columns 1-3 and 4-6: "1 2" is W 12 and a blank H,
// "    5" a blank W and H 5. The editor starts with them and draws each
// symbol with its box's corner where it was placed.
TEST(EditorFlow, HeadersWithBlankOrShiftedFieldsDrawByTheirColumns) {
  std::vector<RunFile> files = {{"WIDE.scr", "1 2\r\nL-12  0 12  0\r\n"},
                                {"TALL.scr", "    5\r\nL  0 -5  0  5\r\n"},
                                {"sym_scr.idx", Index({"WIDE", "TALL"})}};
  Script s;
  s.PickAndTurn(0, 'R').Place(100, 100).PickAndTurn(1, 'R').Place(200, 200);
  s.Place(300, 300).Undo().Snap("redrawn.png");   // the drawing rebuilt from its records
  RunResult run = RunWithTones(s.End(), files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("redrawn.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(CountColour(shot, 100, 100, 124, 100, kWhite), 25);   // origin (112, 100)
  EXPECT_EQ(CountColour(shot, 200, 200, 200, 210, kWhite), 11);   // origin (200, 205)
  EXPECT_EQ(CountColour(shot, 0, 32, 639, 479, kWhite), 25 + 11);
}

TEST(EditorFlow, PickerPagesOfEightyFiveSymbols) {
  Script s;
  s.Sym().Snap("page0.png");
  s.Click(kPickerNextPage).Snap("page1.png");
  s.Click(PickerCell(3)).Orientation('R').Place(200, 200);   // symbol 84
  s.Sym().Click(kPickerNextPage).Click(PickerCell(10));   // an empty cell of page 1
  s.Place(300, 300);                              // pointer mode now: nothing
  RunResult run = RunWithTones(s.Save("PAGES").End(), Library(85));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("PAGES.krv")), std::vector<std::string>{Sym("S84", 'R', 200, 200)});

  PngImage page0 = ReadPng(run.Path("page0.png")), page1 = ReadPng(run.Path("page1.png"));
  ASSERT_TRUE(page0.ok() && page1.ok());
  // PREV PG letters at y 267.., NEXT PG letters at y 367..
  EXPECT_EQ(CountColour(page0, 617, 267, 624, 336, kWhite), 0);
  EXPECT_GT(CountColour(page0, 617, 267, 624, 336, kGrey), 20);
  EXPECT_GT(CountColour(page0, 617, 367, 624, 436, kWhite), 20);
  EXPECT_GT(CountColour(page1, 617, 267, 624, 336, kWhite), 20);
  EXPECT_EQ(CountColour(page1, 617, 367, 624, 436, kWhite), 0);
  // Page 0 is full; page 1 shows symbols 81..85 in its first five cells.
  EXPECT_GT(CountColour(page0, 541, 421, 599, 479, kWhite), 0);
  for (int cell = 0; cell < 10; ++cell)
    EXPECT_EQ(CountColour(page1, 60 * cell + 2, 2, 60 * cell + 58, 58, kWhite) > 0, cell < 5) << cell;
}

// x = 600 is the right edge of the last column's cells: it picks that
// column's symbol, never the first of the next row.
TEST(EditorFlow, RightEdgeOfTheLastColumnPicksItsOwnSymbol) {
  Script s;
  s.Sym().Click(600, 30).Orientation('R').Place(200, 200);
  RunResult run = RunWithTones(s.Save("EDGE").End(), Library(12));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("EDGE.krv")), std::vector<std::string>{Sym("S10", 'R', 200, 200)});
}

TEST(EditorFlow, GreyPageButtonOnlyBeeps) {
  Script s;
  s.Sym().Click(kPickerPreviousPage).Snap("still0.png");   // PREV PG on page 0
  RunResult run = RunWithTones(s.End(), Library(85));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Tones(run), std::vector<int>{2800});
  PngImage shot = ReadPng(run.Path("still0.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_GT(CountColour(shot, 617, 367, 624, 436, kWhite), 20);   // still page 0
}

TEST(EditorFlow, ChainedWires) {
  Script s;
  s.LineButton().Click(100, 100).Click(200, 100).Click(200, 40);
  s.Snap("wires.png").Click(200, 40, "right").Click(200, 40, "right");
  RunResult run = RunWithTones(s.Save("WIRES").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("WIRES.krv")), (std::vector<std::string>{"H  100 100 100", "V  200  40  60"}));
  PngImage shot = ReadPng(run.Path("wires.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(CountColour(shot, 101, 100, 190, 100, kWhite), 90);
  EXPECT_EQ(CountColour(shot, 200, 50, 200, 90, kWhite), 41);
  // The start and both accepted ends each sound the error beep (and so
  // does Enter in the name prompt).
  EXPECT_EQ(CountOf(Tones(run), 1500), 3 + 1);
}

TEST(EditorFlow, DiagonalIsRefusedAndThePreviewStays) {
  Script s;
  s.LineButton().Click(100, 100).Click(200, 152).Snap("diagonal.png");
  s.Click(200, 152, "right").Click(200, 152, "right");
  RunResult run = RunWithTones(s.Save("DIAG").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<int> tones = Tones(run);
  EXPECT_EQ(CountOf(tones, 500), 1);
  EXPECT_FALSE(run.Exists("DIAG.krv"));   // nothing was stored
  PngImage shot = ReadPng(run.Path("diagonal.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(PixelAt(shot, 150, 126), kWhite);   // the rubber band's middle
}

TEST(EditorFlow, StartPointTwiceAndALineOfNoLength) {
  Script s;
  s.LineButton().Click(100, 100).Click(100, 100);            // not moved: low beep
  s.Add("move 120 100").Click(100, 100);                       // moved away and back
  s.Click(100, 100, "right").Click(100, 100, "right");
  RunResult run = RunWithTones(s.Save("ZERO").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("ZERO.krv")), std::vector<std::string>{"H  100 100   0"});
  EXPECT_EQ(CountOf(Tones(run), 500), 1);
}

TEST(EditorFlow, RightClickErasesTheEarlierOfTwo) {
  Script s;
  s.PickAndTurn(0, 'R').Place(100, 100).Place(100, 100).Place(200, 200);
  s.Click(100, 100, "right").Snap("erased.png");
  RunResult run = RunWithTones(s.Save("ERASE").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("ERASE.krv")),
            (std::vector<std::string>{Sym("ARROW", 'R', 100, 100), Sym("ARROW", 'R', 200, 200)}));
  PngImage shot = ReadPng(run.Path("erased.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(PixelAt(shot, 112, 100 + 8 + 4), kWhite);   // the second copy's stem
}

TEST(EditorFlow, LineEraserTakesTheWireUnderThePointer) {
  Script s;
  s.LineButton().Click(100, 100).Click(200, 100).Click(200, 40);
  s.Click(200, 40, "right").Click(200, 40, "right");
  s.LineButton("right").Click(152, 100).Snap("gone.png").Click(152, 100, "right");
  RunResult run = RunWithTones(s.Save("ONEWIRE").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("ONEWIRE.krv")), std::vector<std::string>{"V  200  40  60"});
  PngImage shot = ReadPng(run.Path("gone.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(CountColour(shot, 101, 100, 190, 100, kWhite), 0);
  EXPECT_EQ(CountColour(shot, 200, 50, 200, 90, kWhite), 41);
}

// A symbol whose name begins with H reads, in the columns of a line, as a
// line at y 0 from x 0; the eraser takes only line records.
TEST(EditorFlow, LineEraserLeavesSymbolsNamedLikeLines) {
  std::vector<RunFile> files = {{"HX.scr", "04  4\r\nL -4  0  4  0\r\n"}, {"sym_scr.idx", Index({"HX"})}};
  Script s;
  s.PickAndTurn(0, 'R').Place(100, 100);
  s.LineButton("right").Click(40, 0).Click(40, 0, "right");
  RunResult run = RunWithTones(s.Save("HSYM").End(), files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("HSYM.krv")), std::vector<std::string>{Sym("HX", 'R', 100, 100)});
}

TEST(EditorFlow, UndoTakesTheLastRecord) {
  Script s;
  s.PickAndTurn(0, 'U').Place(100, 100).Place(200, 200).Undo().Snap("undone.png");
  RunResult run = RunWithTones(s.Save("UNDO").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("UNDO.krv")), std::vector<std::string>{Sym("ARROW", 'U', 100, 100)});
  PngImage shot = ReadPng(run.Path("undone.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(CountColour(shot, 180, 180, 240, 240, kWhite), 0);
  EXPECT_GT(CountColour(shot, 100, 100, 124, 124, kWhite), 20);
}

// Row `row` (from 1) of a text-mode snap holds `text` in light grey on black.
void ExpectTextRow(const PngImage& shot, int row, std::string text) {
  text.resize(80, ' ');
  for (int column = 0; column < 80; ++column) {
    const uint8_t* glyph = Glyph8x16(static_cast<unsigned char>(text[column]));
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b) {
        const bool on = (glyph[r] >> (7 - b)) & 1;
        ASSERT_EQ(PixelAt(shot, 8 * column + b, 16 * (row - 1) + r), on ? Rgb(170, 170, 170) : Rgb(0, 0, 0))
            << "row " << row << " column " << column + 1;
      }
  }
}

std::string ListingLine(const std::vector<std::string>& records) {
  std::string line;
  for (const std::string& r : records) {
    line += r;
    line.resize(line.size() + 26 - r.size(), ' ');
  }
  return line;
}

TEST(EditorFlow, ListingShowsTheRecordsInTextMode) {
  Script s;
  s.Snap("before.png").PickAndTurn(0, 'd').Place(100, 100).Place(200, 200);
  s.Sym().Click(kPickerListingCorner, "right").Snap("listing.png").Click(kAnywhere).Snap("back.png");
  s.Place(300, 300);   // placement is off after the listing
  RunResult run = RunWithTones(s.Save("LIST").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("LIST.krv")),
            (std::vector<std::string>{Sym("ARROW", 'd', 100, 100), Sym("ARROW", 'd', 200, 200)}));
  PngImage shot = ReadPng(run.Path("listing.png"));
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  // Row 1: each record left-justified in 26 columns, light grey on black.
  ExpectTextRow(shot, 1, ListingLine({Sym("ARROW", 'd', 100, 100), Sym("ARROW", 'd', 200, 200)}));
  EXPECT_EQ(CountColour(shot, 0, 16, 639, 399, Rgb(170, 170, 170)), 0);
  // Back in graphics mode with the colours of the start.
  PngImage before = ReadPng(run.Path("before.png")), back = ReadPng(run.Path("back.png"));
  ASSERT_TRUE(before.ok() && back.ok());
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(PixelAt(back, 400, 400), PixelAt(before, 400, 400));   // drawing area
  EXPECT_EQ(PixelAt(back, 600, 2), PixelAt(before, 600, 2));       // command bar
}

TEST(EditorFlow, LongListingScrollsUp) {
  Script s;
  s.PickAndTurn(0, 'R');
  std::vector<std::string> records;
  for (int i = 0; i < 100; ++i) {
    const int x = 40 + 4 * i;
    s.text += "wait 200\nmove " + std::to_string(x) + " 200\nwait 200\nclick left " + std::to_string(x) + " 200\n";
    records.push_back(Sym("ARROW", 'R', x, 200));
  }
  s.Sym().Click(kPickerListingCorner, "right").Snap("long.png").Click(kAnywhere);
  RunResult run = RunWithTones(s.End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("long.png"));
  ASSERT_TRUE(shot.ok());
  // 34 lines of three (the last holds record 100 alone): lines 10..34 show.
  ExpectTextRow(shot, 1, ListingLine({records[27], records[28], records[29]}));
  ExpectTextRow(shot, 24, ListingLine({records[96], records[97], records[98]}));
  ExpectTextRow(shot, 25, ListingLine({records[99]}));
}

TEST(EditorFlow, FiveHundredRecordsRefuseTheNextPlacementAndLine) {
  Script s;
  s.PickAndTurn(0, 'R');
  for (int i = 0; i < 500; ++i) s.text += "wait 250\nclick left 100 100\n";
  s.Place(100, 100);   // the 501st
  s.LineButton().Click(100, 300).Click(200, 300).Snap("full.png");
  s.Click(200, 300, "right").Click(200, 300, "right");
  RunResult run = RunWithTones(s.Save("FULL").End(), Library(1));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("FULL.krv")).size(), 500u);
  const std::vector<int> tones = Tones(run);
  // The refused placement, the line's start and the refused end sound the
  // error beep, and so does Enter in the name prompt.
  EXPECT_EQ(CountOf(tones, 1500), 3 + 1);
  EXPECT_GE(CountOf(tones, 2800), 500);
  PngImage shot = ReadPng(run.Path("full.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(CountColour(shot, 101, 300, 199, 300, kWhite), 0);
}

TEST(EditorFlow, SymbolThatDrawsNothingIsRefusedWhenChosen) {
  std::vector<RunFile> files = {{"ARROW.scr", kArrow},
                                {"EMPTY.scr", "08  8\r\n* only a note\r\nL 60 60 60 60\r\n"},
                                {"sym_scr.idx", Index({"ARROW", "EMPTY"})}};
  Script s;
  s.PickAndTurn(1, 'R').Add("key space").Place(200, 200);
  RunResult run = RunWithTones(s.Save("NONE").End(), files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CountOf(Tones(run), 500), 1);
  EXPECT_FALSE(run.Exists("NONE.krv"));
}

// ---- Start-up with a damaged library ------------------------------------------------

struct StopCase { const char* what; std::vector<RunFile> files; };

TEST(EditorFlow, DamagedLibraryStopsAtStartUpWithAMessage) {
  const StopCase cases[] = {
      {"missing file", {{"sym_scr.idx", Index({"ARROW", "GONE"})}, {"ARROW.scr", kArrow}}},
      {"negative W", {{"sym_scr.idx", Index({"ARROW", "NEG"})}, {"ARROW.scr", kArrow}, {"NEG.scr", "-4  4\r\nL -4  0  4  0\r\n"}}},
      {"empty file", {{"sym_scr.idx", Index({"EMPTY"})}, {"EMPTY.scr", ""}}},
      {"path name", {{"sym_scr.idx", Index({"..\\UP"})}}},
      {"letter T", {{"sym_scr.idx", Index({"T"})}, {"T.scr", kArrow}}},
  };
  for (const StopCase& c : cases) {
    RunResult run = RunWithTones("wait 3000\nsnap stop.png\nkey a\nwait 5000\n", c.files);
    EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    EXPECT_FALSE(run.timedOut) << c.what;
    EXPECT_EQ(run.err.find("script ended"), std::string::npos) << c.what;
    PngImage shot = ReadPng(run.Path("stop.png"));
    ASSERT_TRUE(shot.ok()) << c.what;
    // Text on row 10 and on row 20 of the cleared screen, nothing else.
    EXPECT_GT(CountColour(shot, 0, 72, 639, 79, kWhite), 20) << c.what;
    EXPECT_GT(CountColour(shot, 136, 152, 639, 159, kWhite), 20) << c.what;
    EXPECT_EQ(CountColour(shot, 0, 0, 639, 71, kWhite), 0) << c.what;
    EXPECT_EQ(CountOf(Tones(run), 500), 1) << c.what;
    // The second line stands at text column 18; the missing file's name at column 28.
    EXPECT_TRUE(editor_run::TextShown(shot, 136, 152, "Please Correct..... Any Key to Continue", kWhite)) << c.what;
    if (std::string(c.what) == "missing file") {
      EXPECT_TRUE(editor_run::TextShown(shot, 216, 72, "Can Not Find GONE.SCR", kWhite));
    }
  }
}

TEST(EditorFlow, MoreThanThirtyFiveHundredLinesWarnsAndGoesOn) {
  // 50 symbols of 71 lines: 3550 in all.
  std::string outline = "04  4\r\n";
  for (int i = 0; i < 70; ++i) outline += "L -4  0  4  0\r\n";
  std::vector<std::string> names;
  std::vector<RunFile> files;
  for (int i = 1; i <= 50; ++i) {
    names.push_back("W" + std::to_string(i));
    files.push_back({names.back() + ".scr", outline});
  }
  files.push_back({"sym_scr.idx", Index(names)});
  Script s;
  s.Snap("warning.png").Add("key a").Sym().Click(PickerCell(0)).Orientation('R').Place(100, 100);
  RunResult run = RunWithTones(s.Save("GOESON").End(), files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.ReadFile("GOESON.krv")), std::vector<std::string>{Sym("W1", 'R', 100, 100)});
  PngImage shot = ReadPng(run.Path("warning.png"));
  ASSERT_TRUE(shot.ok());
  EXPECT_GT(CountColour(shot, 1, 100, 200, 110, Rgb(255, 255, 85)), 20);
  EXPECT_GT(CountColour(shot, 1, 150, 200, 160, Rgb(255, 255, 85)), 20);
  const std::vector<int> tones = Tones(run);
  EXPECT_EQ(CountOf(tones, 800), 2);
  EXPECT_EQ(CountOf(tones, 600), 2);
}

}  // namespace
