// Drawing symbol outlines: the orientation mapping, the arc angle rules and
// the four primitives.
#include "editor/schematic/outline.h"

#include <cstring>

#include "common/text_utils.h"
#include "editor/schematic/symbol_library.h"
#include "platform/graphics.h"

// strchr also finds the terminating zero, so '\0' has to be ruled out by hand.
bool IsOrientation(char o) { return o != '\0' && std::strchr("RULDruld", o) != nullptr; }

// The turn is applied first, and a lower-case letter then negates the resulting x. With y growing
// downwards, U takes (10, 0) to (0, -10), a quarter turn counter-clockwise; U takes (10, 4) to (4,
// -10) and u takes it to (-4, -10).
void MapSymbolPoint(char orientation, int x, int y, int& mappedX, int& mappedY) {
  switch (orientation) {
    case 'U': mappedX = y;  mappedY = -x; break;
    case 'L': mappedX = -x; mappedY = -y; break;
    case 'D': mappedX = -y; mappedY = x;  break;
    case 'r': mappedX = -x; mappedY = y;  break;
    case 'u': mappedX = -y; mappedY = -x; break;
    case 'l': mappedX = x;  mappedY = -y; break;
    case 'd': mappedX = y;  mappedY = x;  break;
    default:  mappedX = x;  mappedY = y;  break;   // R, and a damaged letter
  }
}

static int QuarterTurns(char orientation) {
  switch (orientation) {
    case 'U': case 'u': return 1;
    case 'L': case 'l': return 2;
    case 'D': case 'd': return 3;
    default: return 0;
  }
}

// Angles outside 0..360 come only from damaged files; fold them into range.
static int FoldAngle(int a) {
  // 360 is not folded to 0, because 0 to 360 must remain distinct from the empty arc 0 to 0.
  if (a >= 0 && a <= 360) return a;
  a %= 360;
  // The remainder keeps the sign of a, so -90 is still -90 here and becomes 270.
  return a < 0 ? a + 360 : a;
}

void TurnArc(char orientation, int a, int b, int& start, int& end) {
  a = FoldAngle(a);
  b = FoldAngle(b);
  // A whole circle (0 to 360) must stay whole: turning both ends and taking
  // 360 off each would leave an empty arc from one angle to itself.
  const bool whole = (b - a == 360);
  const int add = 90 * QuarterTurns(orientation);
  if (add > 0) {
    a += add;
    if (a >= 360) a -= 360;
    b = whole ? a + 360 : b + add;
    if (!whole && b >= 360) b -= 360;
  }
  const bool mirrored = orientation >= 'a' && orientation <= 'z';
  if (!mirrored) {
    start = a;
    end = b;
    return;
  }
  // Mirroring turns an angle t into 180 - t and reverses the direction, so the new start comes
  // from the old end. For r, 0 to 90 has span 90 and start 180 - 90, which gives 90 to 180. A
  // whole circle keeps its span of 360.
  int span = b - a;
  if (span < 0) span += 360;
  const int bb = b > 360 ? b - 360 : b;
  start = bb <= 180 ? 180 - bb : 540 - bb;
  end = start + span;
}

const char* OutlineLineProblem(std::string_view line) {
  const Text t(line);
  switch (t.Column(1)) {
    case 'A': {
      const int a = ReadNumberField(t, 8, 3), b = ReadNumberField(t, 11, 3);
      if (ReadNumberField(t, 14, 2) < 0) return "negative arc radius";
      if (a < 0 || a > 360 || b < 0 || b > 360) return "arc angle outside 0..360";
      return nullptr;
    }
    case 'C':
      return ReadNumberField(t, 8, 3) < 0 ? "negative circle radius" : nullptr;
    default:
      return nullptr;
  }
}

void DrawOutlineLine(const char* line, int length, const OutlineDrawing& d) {
  if (length <= 0) return;
  // Column 15 is the last one used, the end of an arc's radius field; longer lines are cut there.
  const Text t(std::string_view(line, static_cast<size_t>(length < 15 ? length : 15)));
  const char letter = t.Column(1);
  if (letter != 'L' && letter != 'A' && letter != 'C' && letter != 'F') return;
  // With origin (200, 200), scale 3 and orientation R, the symbol point (10, -5) lands at (230,
  // 185).
  auto point = [&](int firstColumn, int& sx, int& sy) {
    int mx, my;
    MapSymbolPoint(d.orientation, ReadNumberField(t, firstColumn, 3),
                   ReadNumberField(t, firstColumn + 3, 3), mx, my);
    sx = d.originX + d.scale * mx;
    sy = d.originY + d.scale * my;
  };
  int x1, y1;
  point(2, x1, y1);
  switch (letter) {
    case 'L': {
      int x2, y2;
      point(8, x2, y2);
      Line(x1, y1, x2, y2);
      break;
    }
    case 'C': {
      const int r = ReadNumberField(t, 8, 3);
      if (r >= 0) Circle(x1, y1, d.scale * r);
      break;
    }
    case 'A': {
      const int r = ReadNumberField(t, 14, 2);
      if (r < 0) break;
      int start, end;
      TurnArc(d.orientation, ReadNumberField(t, 8, 3), ReadNumberField(t, 11, 3), start, end);
      // An arc from 350 to 10 is drawn as 350 to 370.
      if (end < start) end += 360;   // counter-clockwise through 0
      Arc(x1, y1, start, end, d.scale * r);
      break;
    }
    case 'F':
      // The seed pixel is cleared first so that a seed on an outline still fills.
      if (x1 < 0 || y1 < 0 || x1 >= kScreenWidth || y1 >= kScreenHeight) break;
      PutPixel(x1, y1, 0);
      SetFillColour(15);
      FloodFill(x1, y1, 15);
      break;
  }
}

void DrawSymbol(int x, int y, int16_t k, char orientation, int originOverride) {
  if (outlineTable == nullptr || k < 1 || k > symbolIndex.count) return;
  const int first = SymbolFirstLine(k);
  const int count = SymbolLineCount(k);
  if (first < 1 || count < 1 || first + count - 1 > outlineTable->total) return;
  int ox = originOverride, oy = originOverride;
  if (originOverride == 0) {
    const Text header(outlineTable->lines[first].View());
    ox = ReadNumberField(header, 1, 3);
    oy = ReadNumberField(header, 4, 3);
  }
  OutlineDrawing d{x + ox, y + oy, 1, orientation};
  // W and H change places: with W = 20, H = 10 and U at (100, 100) the origin is (110, 120). Under
  // an override both offsets are equal, so this changes nothing.
  if (QuarterTurns(orientation) % 2 == 1) {   // the turned box keeps its corner at (x, y)
    d.originX = x + oy;
    d.originY = y + ox;
  }
  for (int i = first + 1; i <= first + count - 1; ++i) {
    const OutlineLine& line = outlineTable->lines[i];
    DrawOutlineLine(line.chars, line.Length(), d);
  }
}
