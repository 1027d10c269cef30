// Lines, rectangles and bars.
//
// A line is rasterised with exact integer arithmetic along its major axis.
// The minor coordinate is the nearest one; a tie is broken towards the
// nearer end point, and the one tie exactly at the middle sets both pixels,
// so a line and its reverse, and its mirror image, cover mirrored pixels.
// Thickness 3 draws the line again one pixel either side across its
// major axis (above and below a flat line, left and right of a steep one).
#include <cstdlib>
#include <utility>

#include "platform/graphics_internal.h"

namespace {

void PlotThick(int x, int y, bool flat, uint8_t c) {
  PlotClipped(x, y, c);
  if (gGraphics.thickness == 3) {
    if (flat) {
      PlotClipped(x, y - 1, c);
      PlotClipped(x, y + 1, c);
    } else {
      PlotClipped(x - 1, y, c);
      PlotClipped(x + 1, y, c);
    }
  }
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  const uint8_t c = static_cast<uint8_t>(gGraphics.colour);
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const bool flat = dx >= dy;
  // Walk the major axis from (a0, b0); minor steps go by `step`.
  int a0 = flat ? x1 : y1, b0 = flat ? y1 : x1;
  const int da = flat ? x2 - x1 : y2 - y1;
  const int db = flat ? y2 - y1 : x2 - x1;
  const int n = std::abs(da), m = std::abs(db);
  const int astep = da < 0 ? -1 : 1, bstep = db < 0 ? -1 : 1;
  auto plot = [&](int a, int b) {
    if (flat) PlotThick(a, b, true, c);
    else PlotThick(b, a, false, c);
  };
  if (n == 0) {
    plot(a0, b0);
    ScreenChanged();
    return;
  }
  // offset(t) = t*m/n rounded: q whole steps and remainder r (0 <= r < n).
  int q = 0, r = 0;
  for (int t = 0; t <= n; ++t) {
    const int a = a0 + astep * t;
    int k = q;
    const int twice = 2 * r;
    if (twice > n) k = q + 1;
    else if (twice == n) {
      if (2 * t > n) k = q + 1;
      else if (2 * t == n) plot(a, b0 + bstep * (q + 1));
    }
    plot(a, b0 + bstep * k);
    r += m;
    while (r >= n) {
      r -= n;
      ++q;
    }
  }
  ScreenChanged();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (y1 < 0) y1 = 0;
  if (y2 >= kScreenHeight) y2 = kScreenHeight - 1;
  const uint8_t c = static_cast<uint8_t>(gGraphics.fillColour);
  for (int y = y1; y <= y2; ++y) FillSpanClipped(x1, x2, y, c);
  ScreenChanged();
}
