#include "tests/platform_graphics/canvas.h"

namespace {

TEST_F(Canvas, FillStopsAtDiagonalOnePixelLine) {
  // A diamond of 1-pixel diagonals: only corner contacts, no leak.
  Line(20, 10, 30, 20);
  Line(30, 20, 20, 30);
  Line(20, 30, 10, 20);
  Line(10, 20, 20, 10);
  SetFillColour(4);
  FloodFill(20, 20, 15);
  EXPECT_EQ(GetPixel(20, 20), 4);
  EXPECT_EQ(GetPixel(20, 11), 4);
  EXPECT_EQ(GetPixel(11, 20), 4);
  EXPECT_EQ(GetPixel(0, 0), 0);
  EXPECT_EQ(GetPixel(21, 10), 0);
  EXPECT_EQ(GetPixel(31, 20), 0);
  // Inside: rows 11..29; each row y holds the pixels strictly between the sides.
  int inside = 0;
  for (int y = 11; y <= 29; ++y) inside += 2 * (10 - std::abs(20 - y)) - 1;
  EXPECT_EQ(CountColour(4), inside);
}

TEST_F(Canvas, FillSmallBoxExactly) {
  SetColour(15);
  Rectangle(1, 1, 6, 4);
  PutPixel(3, 2, 5);  // other colours inside are filled over
  SetFillColour(15);
  FloodFill(2, 2, 15);
  EXPECT_EQ(Drawn(0, 0, 8, 6),
            "00000000\n"
            "0ffffff0\n"
            "0ffffff0\n"
            "0ffffff0\n"
            "0ffffff0\n"
            "00000000\n");
}

TEST_F(Canvas, SeedOnBorderFillsNothing) {
  Rectangle(10, 10, 20, 20);
  const uint64_t before = ScreenGeneration();
  SetFillColour(3);
  FloodFill(10, 15, 15);
  EXPECT_EQ(CountColour(3), 0);
  EXPECT_EQ(ScreenGeneration(), before);
}

TEST_F(Canvas, PixelsAlreadyInFillColourAreFilledThrough) {
  // A wall of the fill colour (not the border) does not stop the fill.
  SetColour(4);
  Line(0, 100, 639, 100);
  SetFillColour(4);
  FloodFill(5, 5, 15);
  EXPECT_EQ(CountColour(4), kScreenWidth * kScreenHeight);
}

TEST_F(Canvas, FillUpToBorderOfOtherColourAroundHoles) {
  SetColour(2);
  Rectangle(100, 100, 200, 150);
  Circle(150, 125, 10);   // an island of the same border colour
  SetFillColour(6);
  FloodFill(101, 101, 2);
  EXPECT_EQ(GetPixel(150, 125), 0);  // inside the island stays
  EXPECT_EQ(GetPixel(199, 149), 6);
  EXPECT_EQ(GetPixel(99, 99), 0);
  EXPECT_EQ(GetPixel(150, 114), 6);  // just outside the island's top
}

TEST_F(Canvas, FillOfComplexRegionReachesEveryPocket) {
  // A comb: pockets opening downwards and upwards.
  Rectangle(0, 0, 100, 60);
  for (int x = 10; x < 100; x += 20) Line(x, 0, x, 45);
  for (int x = 20; x < 100; x += 20) Line(x, 15, x, 60);
  SetFillColour(7);
  FloodFill(5, 5, 15);
  for (int x = 11; x < 100; x += 20) EXPECT_EQ(GetPixel(x + 4, 2), 7) << x;
  for (int x = 21; x < 100; x += 20) EXPECT_EQ(GetPixel(x + 4, 58), 7) << x;
  EXPECT_EQ(GetPixel(101, 5), 0);
}

}  // namespace
