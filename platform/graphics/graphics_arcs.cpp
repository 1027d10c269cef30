// Circles and arcs.
//
// A thin circle is the midpoint circle, set eight ways at once. A thick one
// (thickness 3) is the ring of pixels whose centres lie less than 1.5 from
// the radius, so it has no gaps. An arc is the same set of pixels kept only
// where the angle of the pixel, seen from the centre with y up, lies in the
// arc; the test is the same for a point and its mirror image, so mirrored
// arcs are mirrored pixels. The angle is computed only where the sides of
// the two end rays leave the decision open.
#include <algorithm>
#include <cmath>

#include "platform/graphics/graphics_internal.h"

namespace {

struct AngleRange {
  bool full = true;
  double start = 0, span = 360;
  // The rays of the two ends as unit vectors (y up), and whether the arc
  // turns through more than half a circle.
  double startX = 1, startY = 0, endX = 1, endY = 0;
  bool reflex = false;
  // Cross products within this of zero are left to the angle itself.
  double band = 0;
};

constexpr double kAngleSlack = 1e-7;

// The rule that decides: the pixel's angle in degrees from the arc's start,
// with a little slack at both ends.
[[gnu::noinline]] bool InRangeByDegrees(const AngleRange& range, int dx, int dyDown) {
  double a = std::atan2(-static_cast<double>(dyDown), static_cast<double>(dx)) * (180.0 / M_PI);
  double d = std::fmod(a - range.start + 720.0, 360.0);
  return d <= range.span + kAngleSlack || d >= 360.0 - kAngleSlack;
}

// The same decisions without a trigonometric call per pixel: which side of
// each end's ray the pixel lies on. Only a pixel within about 1e-8 radians
// of an end's line (the slack is 1.7e-9, the rounding of the angle far less)
// could be decided differently, so those, and only those, ask the angle.
inline bool InRange(const AngleRange& range, int dx, int dyDown) {
  if (range.full || (dx == 0 && dyDown == 0)) return true;
  const double x = dx, y = -static_cast<double>(dyDown);
  const double fromStart = range.startX * y - range.startY * x;
  const double fromEnd = range.endX * y - range.endY * x;
  if (std::fabs(fromStart) <= range.band || std::fabs(fromEnd) <= range.band) {
    // Exactly on an end's ray (only an end at a multiple of 45 degrees has
    // pixels there, and its vector is exact): the angle is the end's own.
    if ((fromStart == 0 && range.startX * x + range.startY * y > 0) ||
        (fromEnd == 0 && range.endX * x + range.endY * y > 0))
      return true;
    return InRangeByDegrees(range, dx, dyDown);
  }
  return range.reflex ? (fromStart > 0 || fromEnd < 0) : (fromStart > 0 && fromEnd < 0);
}

void PlotFiltered(int cx, int cy, int dx, int dy, const AngleRange& range, uint8_t c) {
  if (InRange(range, dx, dy)) PlotClipped(cx + dx, cy + dy, c);
}

// How the pixels of one eighth of the circle fare in an arc: all kept, all
// dropped, or each to be tested.
enum class Eighth { Kept, Dropped, Tested };

// The eighth of angles lowDeg..lowDeg + 45 (both ends included, as its
// pixels on the axes and diagonals lie there). The rule's angle of a pixel
// is within 1e-12 degrees of the true one, so an eighth inside the arc is
// kept whole, and one a degree or more from both ends is dropped whole.
Eighth EighthOf(const AngleRange& range, int lowDeg) {
  if (range.full) return Eighth::Kept;
  int from = lowDeg - static_cast<int>(range.start);
  if (from < 0) from += 360;
  const int span = static_cast<int>(range.span);
  if (from + 45 <= span) return Eighth::Kept;
  if (from > span && from + 45 < 360) return Eighth::Dropped;
  return Eighth::Tested;
}

void ThinRing(int cx, int cy, int radius, const AngleRange& range, uint8_t c) {
  if (radius <= 0) {
    PlotClipped(cx, cy, c);
    return;
  }
  // The eight mirror images of (x, y), 0 <= x <= y, y down, and the eighth
  // each lies in; duplicates on the diagonals and axes are harmless.
  constexpr int kLowDeg[8] = {270, 225, 45, 90, 315, 180, 0, 135};
  constexpr int kSignX[8] = {1, -1, 1, -1, 1, -1, 1, -1};
  constexpr int kSignY[8] = {1, 1, -1, -1, 1, 1, -1, -1};
  constexpr bool kSwapped[8] = {false, false, false, false, true, true, true, true};
  Eighth eighth[8];
  for (int i = 0; i < 8; ++i) eighth[i] = EighthOf(range, kLowDeg[i]);
  // The walk's points lie within the radius on both axes.
  const bool wholeOnScreen = OnScreen(cx - radius, cy - radius) && OnScreen(cx + radius, cy + radius);
  // The midpoint walk a block of steps at a time, each block set eight ways.
  constexpr int kBlock = 256;
  int xs[kBlock], ys[kBlock];
  int x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    int n = 0;
    for (; n < kBlock && x <= y; ++n) {
      xs[n] = x;
      ys[n] = y;
      if (d < 0) {
        d += 2 * x + 3;
      } else {
        d += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
    for (int i = 0; i < 8; ++i) {
      if (eighth[i] == Eighth::Dropped) continue;
      const int* across = kSwapped[i] ? ys : xs;
      const int* down = kSwapped[i] ? xs : ys;
      if (eighth[i] == Eighth::Kept && wholeOnScreen) {
        uint8_t* centre = &RawPixel(cx, cy);
        const int stepX = kSignX[i], stepY = kSignY[i] * kScreenWidth;
        for (int k = 0; k < n; ++k) centre[stepX * across[k] + stepY * down[k]] = c;
        continue;
      }
      for (int k = 0; k < n; ++k) {
        const int dx = kSignX[i] * across[k], dy = kSignY[i] * down[k];
        if (!OnScreen(cx + dx, cy + dy)) continue;
        if (eighth[i] == Eighth::Kept || InRange(range, dx, dy)) RawPixel(cx + dx, cy + dy) = c;
      }
    }
  }
}

// The largest n >= 0 with n * n <= v (v >= 0).
long FloorRoot(long v) {
  long n = static_cast<long>(std::sqrt(static_cast<double>(v)));
  while (n * n > v) --n;
  while ((n + 1) * (n + 1) <= v) ++n;
  return n;
}

void ThickRing(int cx, int cy, int radius, const AngleRange& range, uint8_t c) {
  if (radius < 0) radius = 0;
  // Keep (2r - 3)^2 <= 4(dx^2 + dy^2) < (2r + 3)^2, i.e. |distance - r| < 1.5.
  const long inner = radius >= 2 ? static_cast<long>(2 * radius - 3) * (2 * radius - 3) : 0;
  const long outer = static_cast<long>(2 * radius + 3) * (2 * radius + 3);
  const int reach = radius + 1;
  // Only the rows of the ring that are on the screen, and in each row the
  // one or two runs of it: |dx| from the least with 4(dx^2 + dy^2) >= inner
  // to the largest with 4(dx^2 + dy^2) < outer.
  const long dyFrom = std::max<long>(-reach, -static_cast<long>(cy));
  const long dyTo = std::min<long>(reach, kScreenHeight - 1L - cy);
  const long dxLeft = -static_cast<long>(cx), dxRight = kScreenWidth - 1L - cx;
  for (long dy = dyFrom; dy <= dyTo; ++dy) {
    const long outside = (outer - 1) / 4 - dy * dy;   // dx^2 <= this
    if (outside < 0) continue;
    const long far = FloorRoot(outside);
    const long inside = (inner + 3) / 4 - dy * dy;    // dx^2 >= this
    const long near = inside <= 0 ? 0 : FloorRoot(inside - 1) + 1;
    if (near > far) continue;
    auto run = [&](long from, long to) {
      from = std::max(from, dxLeft);
      to = std::min(to, dxRight);
      for (long dx = from; dx <= to; ++dx)
        PlotFiltered(cx, cy, static_cast<int>(dx), static_cast<int>(dy), range, c);
    };
    if (near == 0) {
      run(-far, far);
    } else {
      run(-far, -near);
      run(near, far);
    }
  }
}

// The direction of an angle in whole degrees, y up. Multiples of 45 degrees
// come out exact (equal magnitudes on the diagonals), so that a pixel on such
// a ray has a cross product of exactly zero with it.
void UnitVector(int deg, double& x, double& y) {
  constexpr double kHalfRoot2 = 0.70710678118654752440;
  constexpr double kEighths[8][2] = {{1, 0}, {kHalfRoot2, kHalfRoot2}, {0, 1}, {-kHalfRoot2, kHalfRoot2},
                                     {-1, 0}, {-kHalfRoot2, -kHalfRoot2}, {0, -1}, {kHalfRoot2, -kHalfRoot2}};
  deg %= 360;
  if (deg % 45 == 0) {
    x = kEighths[deg / 45][0];
    y = kEighths[deg / 45][1];
    return;
  }
  x = std::cos(deg * (M_PI / 180.0));
  y = std::sin(deg * (M_PI / 180.0));
}

// Circles of more than a million pixels, or that far away, are not drawn:
// nothing this system draws comes near, and the arithmetic stays in range.
constexpr int kFarAway = 1 << 20;

void Ring(int cx, int cy, int radius, const AngleRange& range) {
  if (radius > kFarAway || cx > kFarAway || cx < -kFarAway || cy > kFarAway || cy < -kFarAway) return;
  const uint8_t c = static_cast<uint8_t>(gGraphics.colour);
  // Every pixel tested lies within radius + 1.5 of the centre.
  AngleRange ranged = range;
  ranged.band = 1e-8 * (std::max(radius, 0) + 2.0);
  if (gGraphics.thickness == 3) ThickRing(cx, cy, radius, ranged, c);
  else ThinRing(cx, cy, radius, ranged, c);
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
    UnitVector(static_cast<int>(range.start), range.startX, range.startY);
    UnitVector(static_cast<int>(range.start) + span, range.endX, range.endY);
    range.reflex = span >= 180;
  }
  Ring(x, y, radius, range);
}
