// Drawing the records of the Schematic on the screen.
#include "editor/render/schematic_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "editor/render/draw_target.h"
#include "editor/render/outline.h"
#include "platform/graphics/graphics.h"

namespace {

// A redraw reads the same records again and again: each slot keeps what its
// record was read as, and where in the library its symbol was found, while
// the record and the library's index stay as they were.
struct RecordSlot {
  Element text;
  bool valid = false;
  ElementFields fields;
  int16_t symbol = 0;   // 0: not looked up yet
};
struct RecordCache {
  RecordSlot slots[kMaxElements + 1];
  SymbolIndexEntry entries[kMaxSymbols + 1];   // the index the lookups were made in
  int16_t count = -1;
};
RecordCache recordCache;

DrawingResult DrawRecords();

// Forgets every lookup when the index is not the one they were made in.
void CheckIndex() {
  bool same = recordCache.count == symbolIndex.count;
  for (int k = 1; same && k <= symbolIndex.count; ++k) same = recordCache.entries[k] == symbolIndex.entries[k];
  if (same) return;
  recordCache.count = symbolIndex.count;
  for (int k = 1; k <= symbolIndex.count; ++k) recordCache.entries[k] = symbolIndex.entries[k];
  for (RecordSlot& slot : recordCache.slots) slot.symbol = 0;
}

RecordSlot& RecordOf(int i) {
  RecordSlot& slot = recordCache.slots[i];
  if (!slot.valid || !(slot.text == schematic.elements[i])) {
    slot.text = schematic.elements[i];
    slot.valid = true;
    slot.fields = DecodeElement(slot.text);
    slot.symbol = 0;
  }
  return slot;
}

// The last complete redraw on the framebuffer and all it was drawn from: the
// records, the library's index and outline lines. The same redraw again
// (after a dialog or a menu, which restore the screen and change nothing
// drawn) puts back its picture instead of drawing every primitive anew. A
// drawing that reaches the rows above the area, or whose fills look there,
// depends on them and is not kept; one kept is the area's two colours, the
// ground and the ink, a bit a pixel (an eighth of the area's bytes: fresh
// memory costs more than the copy).
constexpr int kAreaTop = 31;
constexpr int kGround = 12, kInk = 15;   // the area's colour and the drawing's

struct ScreenPicture {
  bool valid = false;
  std::vector<Element> records;
  std::vector<SymbolIndexEntry> entries;
  std::vector<OutlineLine> lines;   // empty without a table
  bool hasTable = false;
  TwoColourRows drawn;              // the drawing area after
  bool filled = false, wroteText = false;   // the drawing state it left
};
ScreenPicture lastPicture;

// While a redraw is drawn for keeping: the topmost row any primitive may
// touch (a line's upper end, a ring's radius, with a pixel or two to spare)
// and the topmost run of any fill, on the framebuffer.
struct Reach {
  int top = kScreenHeight;
  int fillTop = kScreenHeight;
  bool filled = false, wroteText = false;
  std::vector<FillSpan> spans;
};
Reach reach;

void ReachLine(void*, int x1, int y1, int x2, int y2) {
  reach.top = std::min(reach.top, std::min(y1, y2) - 2);
  kFramebufferTarget.line(nullptr, x1, y1, x2, y2);
}
void ReachCircle(void*, int x, int y, int radius) {
  reach.top = std::min(reach.top, y - std::max(radius, 0) - 2);
  kFramebufferTarget.circle(nullptr, x, y, radius);
}
// How far above its centre an arc's pixels may reach: its radius when it
// passes the top of its circle, else as high as its higher end (a pixel lies
// within half a pixel of the circle, at an angle within the arc).
int ArcRise(int startDeg, int endDeg, int radius) {
  radius = std::max(radius, 0);
  const int span = endDeg - startDeg >= 360 ? 360 : ((endDeg - startDeg) % 360 + 360) % 360;
  const int a = (startDeg % 360 + 360) % 360, b = a + span;
  if ((a <= 90 && b >= 90) || b >= 450) return radius + 2;
  const double sine = std::max(std::sin(a * (M_PI / 180.0)), std::sin(b * (M_PI / 180.0)));
  const double rise = sine > 0 ? (radius + 1) * sine : std::max(radius - 1, 0) * sine;
  return static_cast<int>(std::ceil(rise)) + 2;
}

void ReachArc(void*, int x, int y, int startDeg, int endDeg, int radius) {
  reach.top = std::min(reach.top, y - ArcRise(startDeg, endDeg, radius));
  kFramebufferTarget.arc(nullptr, x, y, startDeg, endDeg, radius);
}
void ReachFill(void*, int x, int y) {
  reach.filled = true;
  reach.spans.clear();
  FillOnFramebuffer(x, y, &reach.spans);
  for (const FillSpan& f : reach.spans) reach.fillTop = std::min<int>(reach.fillTop, f.y);
}
void ReachText(void*, int x, int y, std::string_view text) {
  reach.wroteText = true;
  reach.top = std::min(reach.top, y - 1);
  kFramebufferTarget.text(nullptr, x, y, text);
}
const DrawTarget kReachTarget{nullptr, ReachLine, ReachCircle, ReachArc, ReachFill, ReachText, nullptr, nullptr};

// Whether the drawing is still what the kept picture was drawn from.
bool SameDrawing(const ScreenPicture& p) {
  if (!p.valid || p.records.size() != static_cast<size_t>(schematic.count) ||
      p.entries.size() != static_cast<size_t>(symbolIndex.count) || p.hasTable != (outlineTable != nullptr))
    return false;
  for (int i = 1; i <= schematic.count; ++i)
    if (!(p.records[i - 1] == schematic.elements[i])) return false;
  for (int k = 1; k <= symbolIndex.count; ++k)
    if (!(p.entries[k - 1] == symbolIndex.entries[k])) return false;
  if (outlineTable != nullptr) {
    if (p.lines.size() != static_cast<size_t>(std::max<int>(outlineTable->total, 0))) return false;
    for (int i = 1; i <= outlineTable->total; ++i)
      if (!(p.lines[i - 1] == outlineTable->lines[i])) return false;
  }
  return true;
}

void KeepDrawing(ScreenPicture& p) {
  // A fill run on the area's top row looks at the row above it.
  if (reach.top < kAreaTop || reach.fillTop <= kAreaTop) return;
  if (!GetTwoColourRows(kAreaTop, kScreenHeight - 1, kGround, kInk, p.drawn)) return;
  p.records.assign(schematic.elements + 1, schematic.elements + 1 + std::max<int>(schematic.count, 0));
  p.entries.assign(symbolIndex.entries + 1, symbolIndex.entries + 1 + std::max<int>(symbolIndex.count, 0));
  p.hasTable = outlineTable != nullptr;
  if (p.hasTable) p.lines.assign(outlineTable->lines + 1, outlineTable->lines + 1 + std::max<int>(outlineTable->total, 0));
  else p.lines.clear();
  p.filled = reach.filled;
  p.wroteText = reach.wroteText;
  p.valid = true;
}

void PutBackDrawing(const ScreenPicture& p) {
  PutTwoColourRows(p.drawn);
  if (p.filled) SetFillColour(15);
  if (p.wroteText) SetFont(Font::Stroked, 4);
  SetColour(15);
}

}  // namespace

void ClearDrawingArea() {
  SetFillColour(kGround);
  Bar(0, kAreaTop, kScreenWidth - 1, kScreenHeight - 1);
}

DrawingResult DrawSchematic() {
  const bool onScreen = &CurrentDrawTarget() == &kFramebufferTarget;
  if (onScreen && SameDrawing(lastPicture)) {   // the kept picture covers the whole area
    SetFillColour(kGround);
    SetLineThickness(1);
    PutBackDrawing(lastPicture);
    return {};
  }
  ClearDrawingArea();
  SetColour(15);
  SetLineThickness(1);
  if (onScreen) {
    lastPicture.valid = false;
    reach.top = reach.fillTop = kScreenHeight;
    reach.filled = reach.wroteText = false;
    SetDrawTarget(&kReachTarget);
  }
  const DrawingResult drawn = DrawRecords();
  if (onScreen) {
    SetDrawTarget(nullptr);
    if (drawn.complete) KeepDrawing(lastPicture);
  }
  return drawn;
}

namespace {

DrawingResult DrawRecords() {
  const DrawTarget& t = CurrentDrawTarget();
  CheckIndex();
  for (int i = 1; i <= schematic.count; ++i) {
    RecordSlot& slot = RecordOf(i);
    const ElementFields& f = slot.fields;
    switch (f.kind) {
      case ElementKindValue::Erased:
        break;
      case ElementKindValue::Text: {
        int x, y;
        TextCorner(f, x, y);
        SetColour(15);
        t.text(t.context, x, y, f.text.View());
        break;
      }
      case ElementKindValue::Line:
        SetColour(15);
        if (f.direction == 'H') t.line(t.context, f.x, f.y, f.x + f.length, f.y);
        else t.line(t.context, f.x, f.y, f.x, f.y + f.length);
        break;
      case ElementKindValue::Symbol: {
        if (slot.symbol == 0) slot.symbol = FindSymbolByName(f.symbolName.View());
        const int16_t k = slot.symbol;
        if (k == 0) return {false, f.symbolName};
        SetColour(15);
        DrawSymbol(f.x, f.y, k, f.orientation, 0);
        break;
      }
    }
  }
  return {};
}

}  // namespace
