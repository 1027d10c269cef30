#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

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

// Screens of scattered outlines and dots in a few colours, filled from many
// seeds with every kind of fill colour (the border's, one already on the
// screen, a new one): the whole screen ends as a plain pixel-by-pixel
// search of the region paints it, and the runs reported are the region's
// rows, each once.
TEST_F(Canvas, FillPaintsExactlyTheRegionAPixelSearchFinds) {
  uint32_t state = 77;
  auto next = [&state](int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
  };
  for (int round = 0; round < 24; ++round) {
    ResetGraphicsState();
    const int border = 1 + round % 3, density = 1 + round % 4;
    for (int i = 0; i < 40 * density; ++i) {
      SetColour(1 + next(4));
      SetLineThickness(next(3) == 0 ? 3 : 1);
      Line(next(700) - 30, next(540) - 30, next(700) - 30, next(540) - 30);
    }
    for (int i = 0; i < 2000 * density; ++i) PutPixel(next(kScreenWidth), next(kScreenHeight), next(5));
    const int seedX = next(kScreenWidth), seedY = next(kScreenHeight);
    const int fill = round % 3 == 0 ? border : round % 3 == 1 ? 1 + (border % 3) : 9;
    // The region by a search from the seed over 4-neighbours.
    std::vector<uint8_t> want(FramebufferData(), FramebufferData() + kScreenWidth * kScreenHeight);
    std::vector<char> in(want.size(), 0);
    std::vector<std::tuple<int, int, int>> wantRuns;   // y, x1, x2
    if (want[seedY * kScreenWidth + seedX] != border) {
      std::vector<int> todo = {seedY * kScreenWidth + seedX};
      in[todo[0]] = 1;
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int px = at % kScreenWidth, py = at / kScreenWidth;
        const int around[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : around) {
          if (n[0] < 0 || n[0] >= kScreenWidth || n[1] < 0 || n[1] >= kScreenHeight) continue;
          const int i = n[1] * kScreenWidth + n[0];
          if (in[i] || want[i] == border) continue;
          in[i] = 1;
          todo.push_back(i);
        }
      }
      for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px) {
          if (!in[py * kScreenWidth + px]) continue;
          if (px == 0 || !in[py * kScreenWidth + px - 1]) wantRuns.emplace_back(py, px, px);
          std::get<2>(wantRuns.back()) = px;
        }
      for (size_t i = 0; i < want.size(); ++i)
        if (in[i]) want[i] = static_cast<uint8_t>(fill);
    }
    SetFillColour(fill);
    std::vector<FillSpan> runs;
    FloodFill(seedX, seedY, border, &runs);
    std::vector<std::tuple<int, int, int>> got;
    for (const FillSpan& r : runs) got.emplace_back(r.y, r.x1, r.x2);
    std::sort(got.begin(), got.end());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), FramebufferData())) << "round " << round;
    EXPECT_EQ(got, wantRuns) << "round " << round;
  }
}

}  // namespace
