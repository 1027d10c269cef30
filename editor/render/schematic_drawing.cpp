// Drawing the records of the Schematic on the screen.
#include "editor/render/schematic_drawing.h"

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

}  // namespace

void ClearDrawingArea() {
  SetFillColour(12);
  Bar(0, 31, kScreenWidth - 1, kScreenHeight - 1);
}

DrawingResult DrawSchematic() {
  ClearDrawingArea();
  SetColour(15);
  SetLineThickness(1);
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
