// Speed of the graphics device's primitives on the in-memory framebuffer.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/graphics/graphics.h"

namespace {

// A fixed pseudo-random sequence, the same in every run.
struct Sequence {
  uint32_t state = 12345;
  int Next(int below) {
    // The unsigned product wraps modulo 2^32, and Next drops the low eight bits, which repeat
    // soonest in such a generator. The first call turns 12345 into 3554416254; shifted that is
    // 13884438, so Next(640) gives 278. The bound must be above zero, as it is a divisor.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
  }
};

void BM_ClearScreen(benchmark::State& state) {
  ResetGraphicsState();
  int c = 0;
  for (auto _ : state) {
    ClearScreen(c++ & 15);
    benchmark::DoNotOptimize(FramebufferData()[1000]);
  }
}
BENCHMARK(BM_ClearScreen);

void BM_ThousandLines(benchmark::State& state) {
  ResetGraphicsState();
  SetLineThickness(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Starting the sequence afresh makes each iteration draw the same thousand lines, so
    // iterations can be compared.
    Sequence s;
    for (int i = 0; i < 1000; ++i) {
      SetColour(i & 15);
      Line(s.Next(640), s.Next(480), s.Next(640), s.Next(480));
    }
  }
}
BENCHMARK(BM_ThousandLines)->Arg(1)->Arg(3);

void BM_ThousandCircles(benchmark::State& state) {
  ResetGraphicsState();
  SetLineThickness(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Sequence s;
    // Centres run over 50..589 and 50..429 and radii over 10..50, so the outline's nominal extent
    // stays in 0..639 by 0..479.
    for (int i = 0; i < 1000; ++i) Circle(50 + s.Next(540), 50 + s.Next(380), 10 + s.Next(41));
  }
}
BENCHMARK(BM_ThousandCircles)->Arg(1)->Arg(3);

void BM_ThousandArcs(benchmark::State& state) {
  ResetGraphicsState();
  SetLineThickness(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Sequence s;
    for (int i = 0; i < 1000; ++i) {
      const int a = s.Next(360);
      // The end angle is never below the start but can pass 360: a start of 300 with 100 added
      // ends at 400.
      Arc(50 + s.Next(540), 50 + s.Next(380), a, a + s.Next(360), 10 + s.Next(41));
    }
  }
}
BENCHMARK(BM_ThousandArcs)->Arg(1)->Arg(3);

void BM_FloodFill300(benchmark::State& state) {
  ResetGraphicsState();
  SetColour(15);
  Rectangle(100, 100, 401, 401);   // 300 x 300 inside
  Circle(250, 250, 40);            // an island to go around
  int c = 0;
  for (auto _ : state) {
    // Runs through 1..14 and back to 1, so a fill never uses the border colour 15, and each one
    // differs from the fill before it.
    SetFillColour(1 + (c++ % 14));
    FloodFill(101, 101, 15);
  }
}
BENCHMARK(BM_FloodFill300);

// The whole screen around a few outlines, as a symbol's fill from outside
// its outline paints it.
void BM_FloodFillScreen(benchmark::State& state) {
  ResetGraphicsState();
  SetColour(15);
  Rectangle(200, 150, 260, 190);
  Circle(400, 300, 30);
  Line(0, 0, 639, 479);
  int c = 0;
  for (auto _ : state) {
    SetFillColour(1 + (c++ % 14));
    FloodFill(5, 400, 15);
  }
}
BENCHMARK(BM_FloodFillScreen);

void BM_GetPutImage105(benchmark::State& state) {
  ResetGraphicsState();
  // The lines fan across one another near the middle of the screen, which gives the copied area
  // some content.
  for (int i = 0; i < 100; ++i) {
    SetColour(i & 15);
    Line(i * 6, 0, 639 - i * 6, 479);
  }
  Picture p;
  // Both corners count: 200 to 304 is 105 pixels each way.
  ReservePicture(p, 105, 105);
  for (auto _ : state) {
    GetImage(200, 200, 304, 304, p);
    PutImage(400, 300, p, PutMode::Copy);
    // One pixel right and down of the copy just made, so the Or lands mostly on that picture.
    PutImage(401, 301, p, PutMode::Or);
  }
}
BENCHMARK(BM_GetPutImage105);

void BM_StrokedText(benchmark::State& state) {
  ResetGraphicsState();
  SetFont(Font::Stroked, 4);
  for (auto _ : state) OutTextXY(10, 10, "Building a symbol table 0% 25% 50% 75% 100%");
}
BENCHMARK(BM_StrokedText);

void BM_RenderVisible(benchmark::State& state) {
  ResetGraphicsState();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  for (auto _ : state) {
    RenderVisible(rgb, w, h);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderVisible);

}  // namespace

BENCHMARK_MAIN();
