#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/platform_graphics/canvas.h"

namespace {

struct LineCase {
  int x1, y1, x2, y2, thickness;
  const char* picture;  // 8x6 area at (0, 0)
};

const LineCase kLines[] = {
    {1, 1, 6, 1, 1,
     "00000000\n"
     "0ffffff0\n"
     "00000000\n"
     "00000000\n"
     "00000000\n"
     "00000000\n"},
    {2, 0, 2, 4, 1,
     "00f00000\n"
     "00f00000\n"
     "00f00000\n"
     "00f00000\n"
     "00f00000\n"
     "00000000\n"},
    {0, 0, 5, 5, 1,
     "f0000000\n"
     "0f000000\n"
     "00f00000\n"
     "000f0000\n"
     "0000f000\n"
     "00000f00\n"},
    // Flat, slope 1/3: steps at the thirds, ties go to the nearer end.
    {0, 0, 6, 2, 1,
     "ff000000\n"
     "00fff000\n"
     "00000ff0\n"
     "00000000\n"
     "00000000\n"
     "00000000\n"},
    // Thick flat line: also one row above and below.
    {1, 2, 6, 2, 3,
     "00000000\n"
     "0ffffff0\n"
     "0ffffff0\n"
     "0ffffff0\n"
     "00000000\n"
     "00000000\n"},
    // Thick steep line: also one column left and right.
    {3, 1, 3, 4, 3,
     "00000000\n"
     "00fff000\n"
     "00fff000\n"
     "00fff000\n"
     "00fff000\n"
     "00000000\n"},
    // Thick diagonal counts as flat.
    {1, 1, 4, 4, 3,
     "0f000000\n"
     "0ff00000\n"
     "0fff0000\n"
     "00fff000\n"
     "000ff000\n"
     "0000f000\n"},
};

class Lines : public Canvas, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, DrawsExactPixels) {
  const LineCase& c = GetParam();
  SetLineThickness(c.thickness);
  Line(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(Drawn(0, 0, 8, 6), c.picture);
}

TEST_P(Lines, ReversedLineCoversSamePixels) {
  const LineCase& c = GetParam();
  SetLineThickness(c.thickness);
  Line(c.x2, c.y2, c.x1, c.y1);
  EXPECT_EQ(Drawn(0, 0, 8, 6), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Table, Lines, ::testing::ValuesIn(kLines));

TEST_F(Canvas, LineEndpointsAndMirrorSymmetry) {
  // Any slope: both end points are set, and the mirror image of a line
  // is the mirrored set of pixels.
  const int ends[][4] = {{10, 10, 37, 19}, {10, 10, 13, 40}, {10, 10, 30, 11}, {10, 10, 12, 21}};
  for (const auto& e : ends) {
    ResetGraphicsState();
    Line(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(GetPixel(e[0], e[1]), 15);
    EXPECT_EQ(GetPixel(e[2], e[3]), 15);
    std::string left = Area(0, 0, 50, 50);
    ResetGraphicsState();
    Line(100 - e[0], e[1], 100 - e[2], e[3]);
    std::string right;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) right += "0123456789abcdef"[GetPixel(100 - x, y)];
      right += '\n';
    }
    EXPECT_EQ(left, right) << e[0] << "," << e[1] << "-" << e[2] << "," << e[3];
  }
}

TEST_F(Canvas, LineClipsAtScreenEdges) {
  SetColour(9);
  Line(-20, 5, 700, 5);
  EXPECT_EQ(CountColour(9), kScreenWidth);
  Line(639, -100, 639, 1000);
  EXPECT_EQ(GetPixel(639, 479), 9);
}

TEST_F(Canvas, StraightLinesCoverTheirRowsOrColumnsOnTheScreen) {
  // Rows and columns, thin and thick, either way round, inside the screen
  // and running off each edge: the line's stretch (and one pixel either
  // side across it when thick), and nothing else, on the whole screen.
  struct Straight { int x1, y1, x2, y2; };
  const Straight kStraight[] = {
      {5, 7, 300, 7},      {300, 7, 5, 7},        {-20, 0, 50, 0},     {600, 479, 700, 479},
      {-5, -1, 900, -1},   {10, 480, 20, 480},    {10, 481, 20, 481},  {-100, 200, -10, 200},
      {9, 3, 9, 400},      {9, 400, 9, 3},        {0, -30, 0, 30},     {639, 470, 639, 600},
      {-1, 10, -1, 20},    {640, -9, 640, 999},   {641, 10, 641, 20},  {320, -50, 320, -2},
  };
  for (int thickness : {1, 3}) {
    for (const Straight& l : kStraight) {
      ResetGraphicsState();
      SetLineThickness(thickness);
      SetColour(6);
      Line(l.x1, l.y1, l.x2, l.y2);
      const bool row = l.y1 == l.y2;
      const int across = thickness == 3 ? 1 : 0;
      int wrong = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          const int along = row ? x : y, off = row ? y - l.y1 : x - l.x1;
          const int from = row ? std::min(l.x1, l.x2) : std::min(l.y1, l.y2);
          const int to = row ? std::max(l.x1, l.x2) : std::max(l.y1, l.y2);
          const bool on = along >= from && along <= to && std::abs(off) <= across;
          wrong += (GetPixel(x, y) == 6) != on;
        }
      EXPECT_EQ(wrong, 0) << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " thickness " << thickness;
    }
  }
}

TEST_F(Canvas, RectangleIsFourLinesAndBarFillsInclusive) {
  SetColour(2);
  Rectangle(1, 1, 5, 4);
  SetFillColour(3);
  Bar(8, 1, 10, 2);
  EXPECT_EQ(Drawn(0, 0, 12, 6),
            "000000000000\n"
            "022222003330\n"
            "020002003330\n"
            "020002000000\n"
            "022222000000\n"
            "000000000000\n");
}

TEST_F(Canvas, ThickRectangle) {
  SetLineThickness(3);
  SetColour(1);
  Rectangle(2, 2, 8, 6);
  EXPECT_EQ(Drawn(0, 0, 11, 9),
            "00000000000\n"
            "00111111100\n"
            "01111111110\n"
            "01111111110\n"
            "01110001110\n"
            "01111111110\n"
            "01111111110\n"
            "00111111100\n"
            "00000000000\n");
}

TEST_F(Canvas, ThinLinesInsideTheScreenAreTheLinesCutAtItsEdges) {
  // A thin line with both ends on the screen is walked without clipping; the
  // same line moved to start off each edge is clipped. Every slope and
  // direction within a 40 x 40 box: the clipped one is the other's pixels
  // moved, less those off the screen.
  const int kMoves[][2] = {{-330, 0}, {329, 0}, {0, -250}, {0, 249}};
  for (int dx = -20; dx <= 20; ++dx)
    for (int dy = -20; dy <= 20; ++dy) {
      ResetGraphicsState();
      Line(320, 240, 320 + dx, 240 + dy);
      std::vector<std::pair<int, int>> whole;
      for (int y = 220; y <= 260; ++y)
        for (int x = 300; x <= 340; ++x)
          if (GetPixel(x, y) == 15) whole.push_back({x, y});
      ASSERT_EQ(CountColour(15), static_cast<int>(whole.size()));
      for (const auto& m : kMoves) {
        ResetGraphicsState();
        Line(320 + m[0], 240 + m[1], 320 + m[0] + dx, 240 + m[1] + dy);
        int seen = 0, missing = 0;
        for (const auto& [x, y] : whole) {
          const int mx = x + m[0], my = y + m[1];
          if (mx < 0 || my < 0 || mx >= kScreenWidth || my >= kScreenHeight) continue;
          ++seen;
          missing += GetPixel(mx, my) != 15;
        }
        EXPECT_EQ(missing, 0) << dx << "," << dy << " moved " << m[0] << "," << m[1];
        EXPECT_EQ(CountColour(15), seen) << dx << "," << dy << " moved " << m[0] << "," << m[1];
      }
    }
}

TEST_F(Canvas, ABarAgainPaintsWhateverWasDrawnSince) {
  // The same bar twice in a row has nothing to change the second time;
  // whatever is drawn in between is painted over by the next one.
  void (*const kBetween[])() = {
      [] { PutPixel(12, 12, 1); },
      [] { Line(10, 10, 20, 20); },
      [] { Circle(15, 15, 3); },
      [] { OutTextXY(10, 10, "A"); },
      [] { ClearScreen(2); },
      [] {
        Picture p;
        GetImage(100, 100, 120, 120, p);
        PutImage(10, 10, p, PutMode::Copy);
      },
      [] {
        SetFillColour(15);
        FloodFill(15, 15, 0);
        SetFillColour(4);
      },
  };
  std::string painted;
  for (int r = 0; r < 21; ++r) painted += std::string(21, '4') + '\n';
  for (auto draw : kBetween) {
    ResetGraphicsState();
    SetFillColour(4);
    Bar(10, 10, 30, 30);
    Bar(10, 10, 30, 30);
    EXPECT_EQ(Area(10, 10, 21, 21), painted);
    draw();
    EXPECT_NE(Area(10, 10, 21, 21), painted);
    Bar(10, 10, 30, 30);
    EXPECT_EQ(Area(10, 10, 21, 21), painted);
  }
  // And in another fill colour.
  SetFillColour(5);
  Bar(10, 10, 30, 30);
  EXPECT_EQ(CountColour(5), 21 * 21);
}

TEST_F(Canvas, BarWithSwappedCornersAndOffScreen) {
  SetFillColour(4);
  Bar(5, 5, 2, 3);
  EXPECT_EQ(CountColour(4), 4 * 3);
  Bar(630, 470, 700, 500);
  EXPECT_EQ(GetPixel(639, 479), 4);
  EXPECT_EQ(CountColour(4), 12 + 10 * 10);
}

}  // namespace

namespace {

TEST_F(Canvas, FarOffScreenLinesDrawOnlyTheirVisiblePart) {
  // The visible part is the same as that of the line drawn without clipping.
  Line(-2000000000, 100, 2000000000, 100);
  EXPECT_EQ(CountColour(15), kScreenWidth);
  ClearScreen(0);
  Line(-1000, -1000, 1000, 1000);
  for (int i = 0; i < 480; ++i) EXPECT_EQ(GetPixel(i, i), 15);
  EXPECT_EQ(CountColour(15), 480);
  ClearScreen(0);
  Line(-2147483647, -2147483647, 2147483647, 2147483647);
  EXPECT_EQ(CountColour(15), 480);
  // A slope that starts far outside: compare with the same line from a near start.
  ClearScreen(0);
  Line(-3000, -1000, 3000, 1000);
  const std::string far = Area(0, 0, 640, 300);
  ClearScreen(0);
  Line(0, 0, 3000, 1000);   // the same line from its centre on
  EXPECT_EQ(far, Area(0, 0, 640, 300));
}

}  // namespace
