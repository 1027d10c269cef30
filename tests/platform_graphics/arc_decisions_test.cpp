// Arcs keep exactly the pixels that the angle rule keeps. The rule is
// written out here as the arcs first drew it (the angle of every pixel by
// atan2, its distance from the start by fmod, a slack of 1e-7 degrees at
// both ends), and arcs are compared with it pixel by pixel: every range of
// whole degrees at every radius the editor's outlines can have, the raster
// builder's thick ones, and a table of edge cases down to pixels within the
// slack of an end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {

struct Offset {
  int dx, dy;   // y down, as on the screen
};

// The rule: is a pixel at (dx, dy) from the centre in the arc startDeg..endDeg?
bool RuleKeeps(int startDeg, int endDeg, Offset o) {
  int span = endDeg - startDeg;
  if (span >= 360 || (o.dx == 0 && o.dy == 0)) return true;
  const double start = ((startDeg % 360) + 360) % 360;
  span = ((span % 360) + 360) % 360;
  const double a = std::atan2(-static_cast<double>(o.dy), static_cast<double>(o.dx)) * (180.0 / M_PI);
  const double d = std::fmod(a - start + 720.0, 360.0);
  return d <= span + 1e-7 || d >= 360.0 - 1e-7;
}

// The ring's pixels before the angle is looked at: the midpoint circle's
// eight images (thin), or every pixel less than 1.5 from the radius
// (thick); only those on the screen around (cx, cy).
std::vector<Offset> RingPixels(int cx, int cy, int radius, int thickness) {
  std::vector<Offset> ring;
  auto onScreen = [&](int dx, int dy) {
    return cx + dx >= 0 && cy + dy >= 0 && cx + dx < kScreenWidth && cy + dy < kScreenHeight;
  };
  if (thickness == 3) {
    const long inner = radius >= 2 ? static_cast<long>(2 * radius - 3) * (2 * radius - 3) : 0;
    const long outer = static_cast<long>(2 * radius + 3) * (2 * radius + 3);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const long dx = x - cx, dy = y - cy;
        const long d4 = 4 * (dx * dx + dy * dy);
        if (d4 >= inner && d4 < outer) ring.push_back({x - cx, y - cy});
      }
    return ring;
  }
  if (radius <= 0) return onScreen(0, 0) ? std::vector<Offset>{{0, 0}} : std::vector<Offset>{};
  int x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    const int px[8] = {x, -x, x, -x, y, -y, y, -y};
    const int py[8] = {y, y, -y, -y, x, x, -x, -x};
    for (int i = 0; i < 8; ++i)
      if (onScreen(px[i], py[i])) ring.push_back({px[i], py[i]});
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  std::sort(ring.begin(), ring.end(), [](Offset a, Offset b) { return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx; });
  ring.erase(std::unique(ring.begin(), ring.end(), [](Offset a, Offset b) { return a.dx == b.dx && a.dy == b.dy; }),
             ring.end());
  return ring;
}

// The least span (0..359, or 360: only a whole turn) of an arc from
// `start` that the rule keeps the pixel in: its sets only grow with the span.
int LeastSpan(int start, Offset o) {
  if (o.dx == 0 && o.dy == 0) return 0;
  const double a = std::atan2(-static_cast<double>(o.dy), static_cast<double>(o.dx)) * (180.0 / M_PI);
  const double d = std::fmod(a - start + 720.0, 360.0);
  auto kept = [d](int span) { return d <= span + 1e-7 || d >= 360.0 - 1e-7; };
  int span = std::clamp(static_cast<int>(std::ceil(d)), 0, 360);
  while (span > 0 && kept(span - 1)) --span;
  while (span < 360 && !kept(span)) ++span;
  return span;
}

// Arcs of every radius from every start with every span (in increasing
// order; 360 is a whole turn), drawn over one another in two colours in
// turn. The rule's sets only grow with the span, so after each arc exactly
// the rule's pixels show its colour and the rest of the ring is clear, or
// the arc differs from the rule.
void CompareRanges(int thickness, const std::vector<int>& radii, const std::vector<int>& starts,
                   const std::vector<int>& spans) {
  ResetGraphicsState();
  SetLineThickness(thickness);
  const uint8_t* fb = FramebufferData();
  for (int radius : radii) {
    // Big rings do not fit the screen: their upper and lower halves in turn.
    std::vector<int> rows = {240};
    if (radius + 2 > 240) rows = {kScreenHeight - 1, 0};
    for (int cy : rows) {
      const int cx = 320;
      const std::vector<Offset> ring = RingPixels(cx, cy, radius, thickness);
      std::vector<int> at;
      for (Offset o : ring) at.push_back((cy + o.dy) * kScreenWidth + cx + o.dx);
      std::vector<int> least(ring.size());
      for (int start : starts) {
        for (size_t i = 0; i < ring.size(); ++i) least[i] = LeastSpan(start, ring[i]);
        for (size_t k = 0; k < spans.size(); ++k) {
          const int span = spans[k];
          const uint8_t colour = k % 2 ? 14 : 15;
          SetColour(colour);
          Arc(cx, cy, start, start + span, radius);
          bool same = true;
          for (size_t i = 0; i < ring.size(); ++i) same &= fb[at[i]] == (span >= least[i] ? colour : 0);
          if (same) continue;
          for (size_t i = 0; i < ring.size(); ++i)
            if (fb[at[i]] != (span >= least[i] ? colour : 0))
              FAIL() << "thickness " << thickness << " radius " << radius << " arc " << start << ".."
                     << start + span << ": pixel (" << ring[i].dx << ", " << ring[i].dy << ") "
                     << (span >= least[i] ? "missing" : "drawn");
        }
        SetColour(0);
        Circle(cx, cy, radius);
      }
    }
  }
  // Nothing was drawn beyond the rings.
  EXPECT_EQ(std::count(fb, fb + kScreenWidth * kScreenHeight, 0), kScreenWidth * kScreenHeight);
}

std::vector<int> Radii(int from, int to, int step) {
  std::vector<int> r;
  for (int i = from; i <= to; i += step) r.push_back(i);
  return r;
}

// The editor's outlines are 1 pixel wide with radii of two digits; the
// parts share the work between them.
struct RadiusBand {
  int from, to;
};
class ThinArcs : public ::testing::TestWithParam<RadiusBand> {};

TEST_P(ThinArcs, EveryRangeAtEveryRadius) {
  CompareRanges(1, Radii(GetParam().from, GetParam().to, 1), Radii(0, 359, 1), Radii(0, 360, 1));
}

INSTANTIATE_TEST_SUITE_P(Radii, ThinArcs,
                         ::testing::Values(RadiusBand{0, 49}, RadiusBand{50, 69}, RadiusBand{70, 85},
                                           RadiusBand{86, 99}),
                         [](const ::testing::TestParamInfo<RadiusBand>& i) {
                           return "From" + std::to_string(i.param.from) + "To" + std::to_string(i.param.to);
                         });

// The raster builder draws 3 pixels wide at three times the size: every
// range at the radii of the bundled library's arcs.
TEST(ThickArcs, EveryRangeAtTheLibrarysRadii) {
  CompareRanges(3, {0, 1, 2, 3, 9, 12, 30, 51, 75}, Radii(0, 359, 1), Radii(0, 360, 1));
}

// Every thick radius, at starts and spans around the eighths of the circle.
TEST(ThickArcs, EveryRadiusAtTheEdgeRanges) {
  CompareRanges(3, Radii(0, 297, 3), {0, 1, 44, 45, 89, 90, 137, 180, 223, 270, 324, 359},
                {0, 1, 45, 89, 90, 91, 180, 270, 359, 360});
}

// Draws the arc on a clear screen and compares every pixel of the screen
// with the rule; the first difference, or "" when there is none.
std::string CompareScreen(int cx, int cy, int radius, int startDeg, int endDeg, int thickness) {
  ResetGraphicsState();
  SetLineThickness(thickness);
  Arc(cx, cy, startDeg, endDeg, radius);
  std::vector<uint8_t> expected(kScreenWidth * kScreenHeight, 0);
  for (Offset o : RingPixels(cx, cy, radius, thickness))
    if (RuleKeeps(startDeg, endDeg, o)) expected[(cy + o.dy) * kScreenWidth + cx + o.dx] = 15;
  const uint8_t* fb = FramebufferData();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    if (fb[i] != expected[i])
      return "pixel (" + std::to_string(i % kScreenWidth) + ", " + std::to_string(i / kScreenWidth) + ") " +
             (fb[i] ? "drawn" : "missing");
  return "";
}

struct EdgeCase {
  const char* what;
  int cx, cy, radius, startDeg, endDeg, thickness;
};

// Ends given out of range, and rings so big that pixels come within the
// slack of an end (their centres far off the screen, the pixel named at
// (320, 240)).
const EdgeCase kEdgeCases[] = {
    {"an end below its start", 100, 100, 20, 300, 60, 1},
    {"a negative start", 100, 100, 20, -90, 0, 1},
    {"a start past a turn", 100, 100, 20, 400, 380, 1},
    {"two turns", 100, 100, 20, 30, 750, 1},
    {"a single angle on a diagonal", 100, 100, 20, 45, 45, 1},
    {"a single angle on an axis", 100, 100, 20, 270, 270, 3},
    {"a single angle between pixels", 100, 100, 20, 10, 10, 1},
    {"a span of one degree", 100, 100, 60, 89, 90, 3},
    {"the edge of the screen", 2, 477, 30, 10, 350, 3},
    {"a ring around the screen", 320, 240, 500, 0, 250, 1},
    {"kept: 5.5e-8 degrees before the start", 320 - 409698, 240 + 965188, 1048542, 67, 100, 1},
    {"kept: 5.5e-8 degrees past the end", 320 - 965188, 240 + 409698, 1048542, 0, 23, 1},
    {"kept: 1.4e-7 degrees inside the end", 320 - 673990, 240 + 803230, 1048542, 0, 130, 1},
    {"dropped: 1.4e-7 degrees past the end", 320 - 803230, 240 + 673990, 1048542, 0, 40, 1},
    {"dropped: 3.5e-7 degrees before the start", 320 - 715102, 240 + 766853, 1048539, 47, 90, 1},
    {"dropped: 1.9e-7 degrees before the start", 320 - 1032610, 240 + 182077, 1048540, 10, 40, 1},
};

TEST(ArcEdges, EveryPixelAsTheRuleHasIt) {
  for (const EdgeCase& e : kEdgeCases)
    EXPECT_EQ(CompareScreen(e.cx, e.cy, e.radius, e.startDeg, e.endDeg, e.thickness), "") << e.what;
}

// The far pixels of the table are where they are said to be, and the rule
// decides them as the names say.
TEST(ArcEdges, TheFarPixelsAreTheOnesNamed) {
  for (const EdgeCase& e : kEdgeCases) {
    const std::string what = e.what;
    if (what.rfind("kept: ", 0) != 0 && what.rfind("dropped: ", 0) != 0) continue;
    ResetGraphicsState();
    Arc(e.cx, e.cy, e.startDeg, e.endDeg, e.radius);
    EXPECT_EQ(GetPixel(320, 240), what[0] == 'k' ? 15 : 0) << what;
  }
}

}  // namespace
