// Drawing symbol outlines: the orientation mapping, the arc angle rules and
// the four primitives.
#include "editor/render/outline.h"

#include <cstring>

#include "editor/model/records.h"
#include "editor/model/symbol_file.h"
#include "editor/model/symbol_library.h"
#include "editor/render/draw_target.h"
#include "platform/graphics/graphics.h"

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
  if (a >= 0 && a <= 360) return a;
  a %= 360;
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
  // A damaged letter draws as R, its arcs included.
  const bool mirrored = IsOrientation(orientation) && orientation >= 'a';
  if (!mirrored) {
    start = a;
    end = b;
    return;
  }
  int span = b - a;
  if (span < 0) span += 360;
  const int bb = b > 360 ? b - 360 : b;
  start = bb <= 180 ? 180 - bb : 540 - bb;
  end = start + span;
}

// The redraw draws the same symbols and table lines again and again; their
// numbers are read once. Each slot remembers the text it was read from, so
// a changed line or index entry is read anew.
struct DecodedSlot {
  OutlineLine text;
  bool valid = false;
  OutlinePrimitive primitive;
  bool headerRead = false;   // the line read as a symbol's first line
  SymbolHeader header;
};
struct EntrySlot {
  SymbolIndexEntry text;
  bool valid = false;
  int first = 0, count = 0;
};
struct OutlineCache {
  DecodedSlot slots[kOutlineSlots + 1];
  EntrySlot entries[kMaxSymbols + 1];
};
static OutlineCache outlineCache;

// A slot's line as it was copied holds the same bytes, unused ones
// included: comparing those whole is the quick answer, the text the sure one.
static bool SameBytes(const OutlineLine& a, const OutlineLine& b) {
  static_assert(sizeof(OutlineLine) == 16);
  uint64_t x[2], y[2];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

static DecodedSlot& Slot(int slot) {
  const OutlineLine& line = outlineTable->lines[slot];
  DecodedSlot& d = outlineCache.slots[slot];
  if (SameBytes(d.text, line)) return d;
  if (!(d.valid || d.headerRead) || !(d.text == line)) d.valid = d.headerRead = false;
  d.text = line;
  return d;
}

static const OutlinePrimitive& PrimitiveOfSlot(int slot) {
  DecodedSlot& d = Slot(slot);
  if (!d.valid) {
    d.valid = true;
    d.primitive = DecodeOutlineLine(d.text.View());
  }
  return d.primitive;
}

static const SymbolHeader& HeaderOfSlot(int slot) {
  DecodedSlot& d = Slot(slot);
  if (!d.headerRead) {
    d.headerRead = true;
    d.header = ReadSymbolHeader(d.text.View());
  }
  return d.header;
}

// Symbol k's first table line and line count (k in 1..N).
static const EntrySlot& EntryOf(int16_t k) {
  EntrySlot& e = outlineCache.entries[k];
  if (!e.valid || !(e.text == symbolIndex.entries[k])) {
    e.text = symbolIndex.entries[k];
    e.valid = true;
    e.first = SymbolFirstLine(k);
    e.count = SymbolLineCount(k);
  }
  return e;
}

static void DrawPrimitive(const OutlinePrimitive& p, const OutlineDrawing& d) {
  if (!IsPrimitive(p.letter)) return;
  auto point = [&](int x, int y, int& sx, int& sy) {
    int mx, my;
    MapSymbolPoint(d.orientation, x, y, mx, my);
    sx = d.originX + d.scale * mx;
    sy = d.originY + d.scale * my;
  };
  const DrawTarget& t = CurrentDrawTarget();
  int x1, y1;
  point(p.n[0], p.n[1], x1, y1);
  switch (p.letter) {
    case 'L': {
      int x2, y2;
      point(p.n[2], p.n[3], x2, y2);
      t.line(t.context, x1, y1, x2, y2);
      break;
    }
    case 'C':
      if (p.n[2] >= 0) t.circle(t.context, x1, y1, d.scale * p.n[2]);
      break;
    case 'A': {
      if (p.n[4] < 0) break;
      int start, end;
      TurnArc(d.orientation, p.n[2], p.n[3], start, end);
      if (end < start) end += 360;   // counter-clockwise through 0
      t.arc(t.context, x1, y1, start, end, d.scale * p.n[4]);
      break;
    }
    case 'F':
      if (x1 < 0 || y1 < 0 || x1 >= kScreenWidth || y1 >= kScreenHeight) break;
      t.fill(t.context, x1, y1);
      break;
  }
}

void DrawOutlineLine(const char* line, int length, const OutlineDrawing& d) {
  if (length <= 0) return;
  DrawPrimitive(DecodeOutlineLine(std::string_view(line, static_cast<size_t>(length))), d);
}

void DrawSymbol(int x, int y, int16_t k, char orientation, int originOverride) {
  if (outlineTable == nullptr || k < 1 || k > symbolIndex.count) return;
  const EntrySlot& entry = EntryOf(k);
  const int first = entry.first;
  const int count = entry.count;
  if (first < 1 || count < 1 || first + count - 1 > outlineTable->total) return;
  int ox = originOverride, oy = originOverride;
  if (originOverride == 0) {
    const SymbolHeader& header = HeaderOfSlot(first);
    ox = header.halfWidth;
    oy = header.halfHeight;
  }
  OutlineDrawing d{x + ox, y + oy, 1, orientation};
  if (QuarterTurns(orientation) % 2 == 1) {   // the turned box keeps its corner at (x, y)
    d.originX = x + oy;
    d.originY = y + ox;
  }
  const DrawTarget& t = CurrentDrawTarget();
  if (t.beginSymbol) t.beginSymbol(t.context, k, orientation, d.originX, d.originY);
  for (int i = first + 1; i <= first + count - 1; ++i) DrawPrimitive(PrimitiveOfSlot(i), d);
  if (t.endSymbol) t.endSymbol(t.context);
}
