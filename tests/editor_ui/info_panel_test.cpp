// The Info panel's free-memory figure, read back from snapshots of the real
// editor run under address-space limits that make it eight and nine digits
// long, and under the host's own figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/graphics/graphics.h"
#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

constexpr Rgb kPanelGreen(0, 170, 0), kYellow(255, 255, 85);
// The figure's band: from just past the label's colon to the panel's edge.
constexpr int kBandLeft = 356, kBandTop = 264, kBandRight = 437, kBandBottom = 281;
constexpr int kPanelEdge = 438, kMargin = 8;

// The editor with Info shown, under `ulimit -v` when a limit (KiB) is given.
PngImage InfoShot(const std::string& limitKib, RunResult& run) {
  RunRequest r;
  r.program = "/bin/sh";
  std::string limit = limitKib.empty() ? "" : "ulimit -v " + limitKib + " && ";
  r.args = {"-c", limit + "exec \"$0\"", BinPath("kirvanto")};
  r.files = {{"sym_scr.idx", "R1  RES\r\n"}, {"RES.scr", "10  5\r\nL-10  0 10  0\r\n"}};
  r.script = "wait 300\n" + editor_run::MoveTo(editor_run::BarButton(editor_run::Bar::Info)) +
             "wait 100\nclick left\nwait 400\nsnap info.png\nkey space\nwait 400\nend\n";
  run = RunProgram(r);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ReadPng(run.Path("info.png"));
}

// The digits drawn in yellow from (x, y) in `font`, each cell compared with
// that digit drawn here; stops at the first cell that is no digit.
std::string ReadFigure(const PngImage& shot, int x, int y, Font font, int size) {
  SelectBackend("headless");
  SetFont(font, size);
  const int advance = TextWidth("0"), height = TextHeight();
  std::string figure;
  for (int cell = x;; cell += advance) {
    char found = 0;
    for (char d = '0'; d <= '9' && !found; ++d) {
      ClearScreen(0);
      SetColour(1);
      OutTextXY(0, 0, std::string(1, d));
      bool same = true;
      for (int row = -1; row <= height && same; ++row)
        for (int col = 0; col < advance && same; ++col)
          same = (PixelAt(shot, cell + col, y + row) == kYellow) == (row >= 0 && GetPixel(col, row) != 0);
      if (same) found = d;
    }
    if (!found) return figure;
    figure += found;
  }
}

// Whatever its length, the figure's ink keeps clear of the label's colon and
// stays kMargin pixels inside the panel's edge; nothing else of the panel
// changes with it.
TEST(InfoPanel, TheFreeMemoryFigureStaysInsideWithAMargin) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "shadow memory cannot live under an address-space limit";
#endif
  struct Case { const char* limitKib; size_t digits; Font font; int size, y; };
  const Case cases[] = {
      {"", 0, Font::Bitmap8x8, 1, 270},       // the host's figure, whatever it is
      {"100000", 8, Font::Bitmap8x8, 1, 270},  // under 100 MB: the 8x8 font
      {"300000", 9, Font::Stroked, 4, 268},    // nine digits: the small font
  };
  PngImage host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limitKib);
    RunResult run;
    PngImage shot = InfoShot(c.limitKib, run);
    ASSERT_TRUE(shot.ok()) << shot.error;
    int ink = 0, stray = 0;
    for (int y = kBandTop; y <= kBandBottom; ++y)
      for (int x = kBandLeft; x <= kBandRight; ++x) {
        Rgb p = PixelAt(shot, x, y);
        bool inside = x >= 359 && x < kPanelEdge - kMargin;
        ink += p == kYellow;
        stray += !(p == kPanelGreen) && !(p == kYellow && inside);
      }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(stray, 0);
    if (c.digits == 0) {
      host = shot;
      continue;
    }
    std::string figure = ReadFigure(shot, 365, c.y, c.font, c.size);
    ASSERT_EQ(figure.size(), c.digits) << figure;
    EXPECT_LE(std::stoll(figure), std::stoll(c.limitKib) * 1024);
    int differing = 0;
    for (int y = 150; y <= 320; ++y)
      for (int x = 190; x <= 450; ++x) {
        bool band = x >= kBandLeft && x <= kBandRight && y >= kBandTop && y <= kBandBottom;
        differing += !band && !(PixelAt(shot, x, y) == PixelAt(host, x, y));
      }
    EXPECT_EQ(differing, 0) << "pixels of the panel outside the figure";
  }
}

}  // namespace
