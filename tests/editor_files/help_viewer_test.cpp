// The help viewer through the real editor: which page a click opens, where
// and in which colour each line of "help.doc" stands, and what is left
// behind when help is closed.
#include <cstdio>
#include <string>

#include "tests/support/editor_harness.h"

using namespace editor_run;

namespace {

constexpr Rgb kHelpFace = RegisterRgb(10, 22, 10);   // index 2 while help runs

// Line k of a test help file: upper-case lines (yellow) and lines that
// start with a space (light cyan) by turns.
std::string HelpLine(int k) { return (k % 2 ? "L" : " l") + std::to_string(k) + " text"; }

std::string HelpFile(int lines, int longLine = 0, int dashLine = 0) {
  std::string s;
  for (int k = 1; k <= lines; ++k) {
    std::string line = HelpLine(k);
    if (k == longLine) {
      line = "L" + std::to_string(k);
      while (line.size() < 80) line += char('A' + line.size() % 26);
    }
    if (k == dashLine) line = "  ------";
    s += line + "\r\n";
  }
  return s;
}

std::string Help() { return HelpButton() + "wait 300\n"; }
// A click on the main menu at pointer y, then time for the page.
std::string Topic(int y) { return Click(HelpMenuAt(y)) + "wait 300\n"; }

Rgb LineColour(int k, bool first) { return first || k % 2 ? kYellow : kLightCyan; }

// Lines first..last from (x, y + step), each step further down.
void ExpectPage(const PngImage& shot, int first, int last, int x, int y, int step) {
  for (int k = first; k <= last; ++k) {
    y += step;
    SCOPED_TRACE("line " + std::to_string(k));
    EXPECT_TEXT(shot, x, y, HelpLine(k), LineColour(k, k == first));
  }
}

bool SameRegion(const PngImage& a, const PngImage& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) return false;
  return true;
}

TEST(HelpViewer, MainMenuAndTheTopicOfEachClickRange) {
  struct Row { int y; int first, last, x, startY; };
  // One click inside every range of the section table, and both ends of some.
  const Row rows[] = {
      {80, 19, 42, 50, 28},    {96, 19, 42, 50, 28},    {100, 44, 75, 46, 28},  {148, 77, 106, 46, 28},
      {160, 108, 132, 46, 38}, {196, 134, 163, 46, 28}, {200, 165, 178, 46, 48}, {236, 180, 212, 46, 28},
      {240, 214, 235, 46, 38}, {260, 214, 235, 46, 38}, {276, 214, 235, 46, 38}, {280, 236, 264, 46, 38},
      {300, 266, 280, 46, 48}, {360, 266, 280, 46, 48},
  };
  std::string script = Help() + Snap("menu.png");
  for (const Row& r : rows)
    script += Topic(r.y) + Snap("topic" + std::to_string(r.y) + ".png") + Click(kHelpAnywhere) + "wait 300\n";
  RunResult run = RunKirv(script + Click(kHelpAnywhere, "right"), {{"help.doc", HelpFile(285)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage menu = Shot(run, "menu.png");
  ExpectPage(menu, 1, 18, 100, 28, 20);
  EXPECT_TEXT(menu, 80, 440, "Left Button Selects                Right Button Cancels Help", kLightGreen);
  EXPECT_EQ(PixelAt(menu, 45, 33), kHelpFace);
  for (const Row& r : rows) {
    SCOPED_TRACE("pointer y " + std::to_string(r.y));
    PngImage page = Shot(run, "topic" + std::to_string(r.y) + ".png");
    ExpectPage(page, r.first, r.last, r.x, r.startY, 12);
    EXPECT_TEXT(page, 180, 440, "Right Button Returns to Main Help Menu", kLightGreen);
  }
  PngImage at240 = Shot(run, "topic240.png"), at260 = Shot(run, "topic260.png");
  EXPECT_TRUE(SameRegion(at240, at260, 30, 18, 610, 468));
  EXPECT_TRUE(SameRegion(Shot(run, "topic300.png"), Shot(run, "topic360.png"), 30, 18, 610, 468));
}

// A key or any button on a topic page goes back to the main menu; only the
// right button on the main menu leaves help.
TEST(HelpViewer, WayBackAndOut) {
  RunResult run = RunKirv(Help() + Snap("menu.png") + Topic(240) + "key space\nwait 500\n" + Snap("bykey.png") +
                              Topic(240) + Click(kHelpAnywhere, "right") + "wait 300\n" + Snap("byright.png") +
                              Click(kHelpAnywhere, "right") + "wait 500\n" + Snap("left.png"),
                          {{"help.doc", HelpFile(285)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage menu = Shot(run, "menu.png");
  // The pointer sits at different places; the menu's lines are the same.
  EXPECT_TRUE(SameRegion(menu, Shot(run, "bykey.png"), 30, 18, 610, 190));
  EXPECT_TRUE(SameRegion(menu, Shot(run, "byright.png"), 30, 18, 610, 190));
  PngImage left = Shot(run, "left.png");
  EXPECT_EQ(PixelAt(left, 320, 240), kDrawingArea);
  // The drawing area is back, but for the pointer's 12x16 sprite.
  EXPECT_GE(CountColour(left, 0, 32, 639, 479, kDrawingArea), 640 * 448 - 12 * 16);
  EXPECT_EQ(CountColour(left, 0, 0, 639, 479, kHelpFace), 0);
}

// Only the first 69 characters of a line show; a line whose third character
// is "-" stands 8 pixels lower, and so do the lines after it.
TEST(HelpViewer, LongLinesAndDashLines) {
  RunResult run = RunKirv(Help() + Topic(240) + Snap("page.png"), {{"help.doc", HelpFile(285, 214, 216)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage page = Shot(run, "page.png");
  std::string longLine = "L214";
  while (longLine.size() < 80) longLine += char('A' + longLine.size() % 26);
  EXPECT_TEXT(page, 46, 50, longLine.substr(0, 69), kYellow);
  EXPECT_EQ(CountColour(page, 46 + 69 * 8, 50, 639, 57, kYellow), 0);
  EXPECT_TEXT(page, 46, 62, HelpLine(215), kYellow);
  EXPECT_TEXT(page, 46, 74 + 8, "  ------", kLightCyan);
  EXPECT_TEXT(page, 46, 86 + 8, HelpLine(217), kYellow);
  EXPECT_TEXT(page, 46, 50 + 12 * 21 + 8, HelpLine(235), kYellow);
}

// Help panel face colour while it runs; afterwards register 2 is exactly as
// it was, here as a settings file set it (seen on the Info panel's face).
TEST(HelpViewer, ColourRegisterTwoComesBack) {
  const std::string config =
      " 2  40  41  42  Screen - Pal_Num,R,G,B\r\n"
      " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
      "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
      "20  58  31  27  Bar - Pal_Num,R,G,B\r\n"
      " 4              Button Text - Pal_num,R,G,B\r\n";
  RunResult run = RunKirv(InfoButton() + Snap("before.png") + Click(kAnywhere) + Help() + Snap("help.png") +
                              Click(kHelpAnywhere, "right") + "wait 500\n" + InfoButton() + Snap("after.png") +
                              Click(kAnywhere),
                          {{"help.doc", HelpFile(285)}, {"kirv.cfg", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(PixelAt(Shot(run, "before.png"), 205, 300), RegisterRgb(40, 41, 42));
  EXPECT_EQ(PixelAt(Shot(run, "help.png"), 45, 33), kHelpFace);
  EXPECT_EQ(PixelAt(Shot(run, "after.png"), 205, 300), RegisterRgb(40, 41, 42));
}

// A file shorter than the layout shows empty lines where it has none.
TEST(HelpViewer, ShortFileShowsEmptyLines) {
  RunResult run = RunKirv(Help() + Snap("menu.png") + Topic(300) + Snap("page.png") + Click(kHelpAnywhere) +
                              Click(kHelpAnywhere, "right"),
                          {{"help.doc", HelpFile(12)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage menu = Shot(run, "menu.png");
  ExpectPage(menu, 1, 12, 100, 28, 20);
  EXPECT_EQ(CountColour(menu, 42, 30 + 20 * 13, 598, 430, kYellow), 0);
  PngImage page = Shot(run, "page.png");
  EXPECT_EQ(CountColour(page, 42, 30, 598, 430, kYellow) + CountColour(page, 42, 30, 598, 430, kLightCyan), 0);
  EXPECT_TEXT(page, 180, 440, "Right Button Returns to Main Help Menu", kLightGreen);
}

TEST(HelpViewer, MissingHelpFileShowsAMessage) {
  auto ws = MakeWorkspace({});
  std::remove((ws->path + "/help.doc").c_str());
  RunResult run = RunKirv(Help() + "wait 500\n" + Snap("message.png") + "key space\nwait 500\n" +
                              PlaceText("ok", 100, 200) + SaveAs(0, "still"),
                          {}, {}, ws->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "message.png")));
  EXPECT_GT(CountTones(run, 500), 0);
  // The editor goes on with its drawing.
  EXPECT_EQ(run.ReadFile("STILL.krv"), "T 100 197 OK          \r\n");
}

}  // namespace
