/*
 * Draws circles and arcs on a freshly reset screen and checks them by reading pixels back. A few
 * small shapes are compared with a written-out picture or with single pixels; the others are
 * compared with a second drawing that must give the same pixels, such as a full circle or a
 * mirrored arc. For that, the first drawing is saved as text before the screen is reset, since
 * both use the same framebuffer. Angles are in degrees, 0 to the right and 90 up, while y grows
 * downwards.
 */
#include "tests/platform_graphics/canvas.h"

namespace {

// The area of radius r+2 around (cx, cy), mirrored left to right when asked.
std::string Around(int cx, int cy, int r, bool mirror) {
  // The margin of 2 takes in the outer edge of a 3-pixel ring. Radius 10 gives 25 rows of 25
  // digits.
  std::string s;
  for (int dy = -r - 2; dy <= r + 2; ++dy) {
    for (int dx = -r - 2; dx <= r + 2; ++dx)
      s += "0123456789abcdef"[GetPixel(cx + (mirror ? -dx : dx), cy + dy)];
    s += '\n';
  }
  return s;
}

TEST_F(Canvas, SmallCircleIsTheMidpointCircle) {
  Circle(5, 5, 3);
  EXPECT_EQ(Drawn(1, 1, 9, 9),
            "000000000\n"
            "000fff000\n"
            "00f000f00\n"
            "0f00000f0\n"
            "0f00000f0\n"
            "0f00000f0\n"
            "00f000f00\n"
            "000fff000\n"
            "000000000\n");
}

TEST_F(Canvas, CirclesAreEightWaySymmetric) {
  for (int thickness : {1, 3}) {
    for (int r : {0, 1, 2, 5, 7, 10, 23, 50}) {
      ResetGraphicsState();
      SetLineThickness(thickness);
      Circle(100, 100, r);
      for (int dy = -r - 2; dy <= r + 2; ++dy)
        for (int dx = -r - 2; dx <= r + 2; ++dx) {
          const int p = GetPixel(100 + dx, 100 + dy);
          ASSERT_EQ(p, GetPixel(100 - dx, 100 + dy));
          ASSERT_EQ(p, GetPixel(100 + dx, 100 - dy));
          // Swapping dx and dy reflects in the diagonal; with the two mirrors above this covers
          // all eight images.
          ASSERT_EQ(p, GetPixel(100 + dy, 100 + dx)) << r << " " << thickness;
        }
      EXPECT_EQ(GetPixel(100 + r, 100), 15);
      EXPECT_EQ(GetPixel(100, 100 - r), 15);
    }
  }
}

TEST_F(Canvas, ThickCircleHasThreePixelsOnTheAxesAndNoGaps) {
  SetLineThickness(3);
  Circle(200, 200, 30);
  // The columns are 227..232, so the ring must cover 229..231, one pixel either side of radius 30.
  EXPECT_EQ(Area(227, 200, 6, 1), "00fff0\n");
  SetFillColour(9);
  // The ring holds a fill: no 4-connected way out of the inside.
  FloodFill(200, 200, 15);
  // This pixel lies outside the ring, so a leaking fill would have coloured it.
  EXPECT_EQ(GetPixel(150, 150), 0);
  EXPECT_EQ(GetPixel(200, 200), 9);
}

TEST_F(Canvas, QuarterArcIsTheUpperRight) {
  Arc(50, 50, 0, 90, 10);
  EXPECT_EQ(GetPixel(60, 50), 15);   // angle 0: right
  EXPECT_EQ(GetPixel(50, 40), 15);   // angle 90: up
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (GetPixel(x, y)) {
        EXPECT_GE(x, 50);
        EXPECT_LE(y, 50);
      }
  // The same pixels as the circle has in that quarter.
  const std::string arc = Area(50, 38, 13, 13);
  ResetGraphicsState();
  Circle(50, 50, 10);
  EXPECT_EQ(arc, Area(50, 38, 13, 13));
}

TEST_F(Canvas, ArcEndPastThreeSixtyWrapsAround) {
  Arc(50, 50, 270, 450, 10);   // the right half
  const std::string wrapped = Around(50, 50, 10, false);
  ResetGraphicsState();
  Arc(50, 50, 270, 90, 10);    // the same half, end below start
  EXPECT_EQ(wrapped, Around(50, 50, 10, false));
  EXPECT_EQ(GetPixel(60, 50), 15);
  EXPECT_EQ(GetPixel(40, 50), 0);
  EXPECT_EQ(GetPixel(50, 40), 15);
  EXPECT_EQ(GetPixel(50, 60), 15);
}

TEST_F(Canvas, FullTurnArcIsACircle) {
  // The span is exactly 360; reduced modulo 360 it would shrink to a single angle.
  Arc(50, 50, 30, 390, 12);
  const std::string full = Around(50, 50, 12, false);
  ResetGraphicsState();
  Circle(50, 50, 12);
  EXPECT_EQ(full, Around(50, 50, 12, false));
}

// A symbol mirrored left to right turns its arc a..b into 180-b..180-a.
TEST_F(Canvas, MirroredArcsAreMirroredPixels) {
  const int arcs[][2] = {{0, 90}, {30, 150}, {270, 450}, {45, 135}, {10, 200}, {300, 60}};
  for (int thickness : {1, 3}) {
    for (const auto& a : arcs) {
      for (int r : {3, 9, 21, 60}) {
        ResetGraphicsState();
        SetLineThickness(thickness);
        Arc(300, 200, a[0], a[1], r);
        const std::string drawn = Around(300, 200, r, false);
        ResetGraphicsState();
        SetLineThickness(thickness);
        // For 300..60 the span is (60 - 300 + 360) % 360 = 120 and the start 180 - 60 = 120,
        // giving 120..240. The start may be negative: 270..450 becomes -270..-90.
        int span = (a[1] - a[0] + 360) % 360;
        int start = 180 - a[1];
        Arc(300, 200, start, start + span, r);
        EXPECT_EQ(drawn, Around(300, 200, r, true)) << a[0] << ".." << a[1] << " r" << r;
      }
    }
  }
}

TEST_F(Canvas, ThickArcCoversTheThinArc) {
  Arc(100, 100, 20, 160, 25);
  std::string thin = Around(100, 100, 25, false);
  ResetGraphicsState();
  SetLineThickness(3);
  Arc(100, 100, 20, 160, 25);
  std::string thick = Around(100, 100, 25, false);
  // Both texts cover the same window, so an index means the same pixel in each. Only missing
  // pixels fail, as the thick arc may have more.
  for (size_t i = 0; i < thin.size(); ++i)
    if (thin[i] == 'f') {
      EXPECT_EQ(thick[i], 'f') << i;
    }
}

}  // namespace
