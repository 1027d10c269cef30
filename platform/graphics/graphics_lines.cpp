// Lines, rectangles and bars.
//
// A line is rasterised with exact integer arithmetic along its major axis.
// The minor coordinate is the nearest one; a tie is broken towards the
// nearer end point, and the one tie exactly at the middle sets both pixels,
// so a line and its reverse, and its mirror image, cover mirrored pixels.
// Thickness 3 draws the line again one pixel either side across its
// major axis (above and below a flat line, left and right of a steep one).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/graphics/graphics_internal.h"

namespace {

inline void PlotThick(int x, int y, bool flat, uint8_t c) {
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

// A thin line with both ends on the screen: the same walk as below with
// nothing to clip, through a pointer into the framebuffer.
void ThinLineOnScreen(int x1, int y1, int x2, int y2, uint8_t c) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool flat = adx >= ady;
  const int n = flat ? adx : ady, m = flat ? ady : adx;
  if (m == 0) {
    if (flat) {
      std::memset(&RawPixel(std::min(x1, x2), y1), c, static_cast<size_t>(n + 1));
    } else {
      uint8_t* at = &RawPixel(x1, std::min(y1, y2));
      for (int t = 0; t <= n; ++t, at += kScreenWidth) *at = c;
    }
    return;
  }
  const long xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -kScreenWidth : kScreenWidth;
  const long majorStep = flat ? xStep : yStep, minorStep = flat ? yStep : xStep;
  uint8_t* at = &RawPixel(x1, y1);   // the pixel at step t, minor offset q
  int r = 0;
  for (int t = 0; t <= n; ++t, at += majorStep) {
    const int twice = 2 * r;
    if (twice > n || (twice == n && 2 * t > n)) {
      at[minorStep] = c;
    } else {
      if (twice == n && 2 * t == n) at[minorStep] = c;
      *at = c;
    }
    r += m;
    if (r >= n) {
      r -= n;
      at += minorStep;
    }
  }
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  const uint8_t c = static_cast<uint8_t>(gGraphics.colour);
  if (gGraphics.thickness != 3 && OnScreen(x1, y1) && OnScreen(x2, y2)) {
    ThinLineOnScreen(x1, y1, x2, y2, c);
    ScreenChanged();
    return;
  }
  const long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
  const bool flat = dx >= dy;
  // Walk the major axis a from a0; the minor axis b moves by bstep.
  const long a0 = flat ? x1 : y1, b0 = flat ? y1 : x1;
  const long da = flat ? static_cast<long>(x2) - x1 : static_cast<long>(y2) - y1;
  const long db = flat ? static_cast<long>(y2) - y1 : static_cast<long>(x2) - x1;
  const long n = da < 0 ? -da : da, m = db < 0 ? -db : db;
  const long astep = da < 0 ? -1 : 1, bstep = db < 0 ? -1 : 1;
  const long lastB = flat ? kScreenHeight : kScreenWidth;
  auto plot = [&](long a, long b) {
    if (b < -1 || b > lastB) return;  // off the screen even when thick
    if (flat) PlotThick(static_cast<int>(a), static_cast<int>(b), true, c);
    else PlotThick(static_cast<int>(b), static_cast<int>(a), false, c);
  };
  // Only the steps whose major coordinate is on the screen.
  const long lastA = (flat ? kScreenWidth : kScreenHeight) - 1;
  const long tFrom = std::max(0L, astep > 0 ? -a0 : a0 - lastA);
  const long tTo = std::min(n, astep > 0 ? lastA - a0 : a0);
  if (n == 0) {
    if (tFrom <= tTo) plot(a0, b0);
    ScreenChanged();
    return;
  }
  if (m == 0) {
    // Along a row or a column: the on-screen stretch at once, and again
    // either side when thick.
    const long lo = astep > 0 ? a0 + tFrom : a0 - tTo, hi = astep > 0 ? a0 + tTo : a0 - tFrom;
    for (long d = gGraphics.thickness == 3 ? -1 : 0; d <= (gGraphics.thickness == 3 ? 1 : 0); ++d) {
      const long b = b0 + d;
      if (b < 0 || b > lastB - 1 || lo > hi) continue;
      if (flat) {
        FillSpanClipped(static_cast<int>(lo), static_cast<int>(hi), static_cast<int>(b), c);
      } else {
        for (long a = lo; a <= hi; ++a) RawPixel(static_cast<int>(b), static_cast<int>(a)) = c;
      }
    }
    ScreenChanged();
    return;
  }
  // offset(t) = t*m/n: q whole steps and remainder r (0 <= r < n).
  long q = 0, r = 0;
  if (tFrom < (1L << 31) && m < (1L << 31)) {
    q = tFrom * m / n;
    r = tFrom * m % n;
  } else {
    const __int128 start = static_cast<__int128>(tFrom) * m;  // may exceed 64 bits
    q = static_cast<long>(start / n);
    r = static_cast<long>(start % n);
  }
  for (long t = tFrom; t <= tTo; ++t) {
    const long a = a0 + astep * t;
    long k = q;
    const long twice = 2 * r;
    if (twice > n) {
      k = q + 1;
    } else if (twice == n) {
      if (2 * t > n) k = q + 1;
      else if (2 * t == n) plot(a, b0 + bstep * (q + 1));
    }
    plot(a, b0 + bstep * k);
    r += m;
    if (r >= n) {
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

namespace {

// The last bar painted and the screen's generation just after it: the same
// bar again with nothing drawn since (a screen reset and the redraw that
// follows both clear the drawing area) has nothing left to change.
struct LastBar {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  uint8_t colour = 0;
  uint64_t generation = 0;
};
LastBar lastBar;

}  // namespace

void Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (y1 < 0) y1 = 0;
  if (y2 >= kScreenHeight) y2 = kScreenHeight - 1;
  if (x1 < 0) x1 = 0;
  if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
  const uint8_t c = static_cast<uint8_t>(gGraphics.fillColour);
  if (x1 > x2 || y1 > y2) {
    ScreenChanged();
    return;
  }
  const LastBar& last = lastBar;
  if (last.generation == gGraphics.generation && last.colour == c && last.x1 == x1 && last.y1 == y1 &&
      last.x2 == x2 && last.y2 == y2)
    return;
  for (int y = y1; y <= y2; ++y) std::memset(&RawPixel(x1, y), c, static_cast<size_t>(x2 - x1 + 1));
  ScreenChanged();
  lastBar = {x1, y1, x2, y2, c, gGraphics.generation};
}
