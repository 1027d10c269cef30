// Circles and arcs.
//
// A thin circle is the midpoint circle, set eight ways at once. A thick one
// (thickness 3) is the ring of pixels whose centres lie less than 1.5 from
// the radius, so it has no gaps. An arc is the same set of pixels kept only
// where the angle of the pixel, seen from the centre with y up, lies in the
// arc; the test is the same for a point and its mirror image, so mirrored
// arcs are mirrored pixels.
#include <algorithm>
#include <cmath>

#include "platform/graphics/graphics_internal.h"

namespace {

struct AngleRange {
  bool full = true;
  double start = 0, span = 360;
};

constexpr double kAngleSlack = 1e-7;

bool InRange(const AngleRange& range, int dx, int dyDown) {
  if (range.full || (dx == 0 && dyDown == 0)) return true;
  double a = std::atan2(-static_cast<double>(dyDown), static_cast<double>(dx)) * (180.0 / M_PI);
  double d = std::fmod(a - range.start + 720.0, 360.0);
  return d <= range.span + kAngleSlack || d >= 360.0 - kAngleSlack;
}

void PlotFiltered(int cx, int cy, int dx, int dy, const AngleRange& range, uint8_t c) {
  if (InRange(range, dx, dy)) PlotClipped(cx + dx, cy + dy, c);
}

void ThinRing(int cx, int cy, int radius, const AngleRange& range, uint8_t c) {
  if (radius <= 0) {
    PlotClipped(cx, cy, c);
    return;
  }
  int x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    // The eight mirror images; duplicates on the diagonals and axes are harmless.
    const int px[8] = {x, -x, x, -x, y, -y, y, -y};
    const int py[8] = {y, y, -y, -y, x, x, -x, -x};
    for (int i = 0; i < 8; ++i) PlotFiltered(cx, cy, px[i], py[i], range, c);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void ThickRing(int cx, int cy, int radius, const AngleRange& range, uint8_t c) {
  if (radius < 0) radius = 0;
  // Keep (2r - 3)^2 <= 4(dx^2 + dy^2) < (2r + 3)^2, i.e. |distance - r| < 1.5.
  const long inner = radius >= 2 ? static_cast<long>(2 * radius - 3) * (2 * radius - 3) : 0;
  const long outer = static_cast<long>(2 * radius + 3) * (2 * radius + 3);
  const int reach = radius + 1;
  // Only the part of the square around the centre that is on the screen.
  const long dyFrom = std::max<long>(-reach, -static_cast<long>(cy));
  const long dyTo = std::min<long>(reach, kScreenHeight - 1L - cy);
  const long dxFrom = std::max<long>(-reach, -static_cast<long>(cx));
  const long dxTo = std::min<long>(reach, kScreenWidth - 1L - cx);
  for (long dy = dyFrom; dy <= dyTo; ++dy) {
    for (long dx = dxFrom; dx <= dxTo; ++dx) {
      const long d4 = 4L * (dx * dx + dy * dy);
      if (d4 < inner || d4 >= outer) continue;
      PlotFiltered(cx, cy, static_cast<int>(dx), static_cast<int>(dy), range, c);
    }
  }
}

// Circles of more than a million pixels, or that far away, are not drawn:
// nothing this system draws comes near, and the arithmetic stays in range.
constexpr int kFarAway = 1 << 20;

void Ring(int cx, int cy, int radius, const AngleRange& range) {
  if (radius > kFarAway || cx > kFarAway || cx < -kFarAway || cy > kFarAway || cy < -kFarAway) return;
  const uint8_t c = static_cast<uint8_t>(gGraphics.colour);
  if (gGraphics.thickness == 3) ThickRing(cx, cy, radius, range, c);
  else ThinRing(cx, cy, radius, range, c);
  ScreenChanged();
}

}  // namespace

void Circle(int x, int y, int radius) { Ring(x, y, radius, AngleRange{}); }

void Arc(int x, int y, int startDeg, int endDeg, int radius) {
  AngleRange range;
  int span = endDeg - startDeg;
  if (span < 360) {
    range.full = false;
    range.start = static_cast<double>(((startDeg % 360) + 360) % 360);
    span = ((span % 360) + 360) % 360;
    range.span = span;
  }
  Ring(x, y, radius, range);
}
