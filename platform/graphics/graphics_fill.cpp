// Flood fill: the 4-connected region of pixels that are not the border
// colour, grown from the seed, is painted in the fill colour. Pixels
// touching only at a corner are not connected, so a diagonal line of
// single pixels holds the fill. A seed on the border colour fills nothing.
#include <cstring>
#include <vector>

#include "platform/graphics/graphics_internal.h"

namespace {

struct FillWork {
  // Marks the pixels already painted by this fill (the fill colour may
  // equal colours inside the region, so the pixel value cannot tell): a
  // pixel is done when it holds this fill's stamp, so no fill clears the map.
  uint16_t done[kScreenWidth * kScreenHeight];
  uint16_t stamp = 0;
  struct Seed { int16_t x, y; };
  std::vector<Seed> stack;
};

FillWork gFill;

FillWork& Work() {
  if (gFill.stack.capacity() == 0) gFill.stack.reserve(4096);
  return gFill;
}

}  // namespace

void FloodFill(int x, int y, int border, std::vector<FillSpan>* filled) {
  if (!OnScreen(x, y)) return;
  const uint8_t b = static_cast<uint8_t>(border & 15);
  const uint8_t c = static_cast<uint8_t>(gGraphics.fillColour);
  if (RawPixel(x, y) == b) return;
  FillWork& w = Work();
  if (++w.stamp == 0) {
    std::memset(w.done, 0, sizeof w.done);
    w.stamp = 1;
  }
  const uint16_t stamp = w.stamp;
  auto open = [&](int px, int py) {
    return RawPixel(px, py) != b && w.done[py * kScreenWidth + px] != stamp;
  };
  w.stack.clear();
  w.stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  while (!w.stack.empty()) {
    const FillWork::Seed s = w.stack.back();
    w.stack.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && open(left - 1, s.y)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) {
      RawPixel(px, s.y) = c;
      w.done[s.y * kScreenWidth + px] = stamp;
    }
    if (filled) filled->push_back({static_cast<int16_t>(left), static_cast<int16_t>(right), s.y});
    // One seed for every run of open pixels in the rows above and below.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) w.stack.push_back({static_cast<int16_t>(px), static_cast<int16_t>(ny)});
        inRun = o;
      }
    }
  }
  ScreenChanged();
}
