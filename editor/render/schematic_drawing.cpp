// Drawing the records of the Schematic on the screen.
#include "editor/render/schematic_drawing.h"

#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "editor/render/draw_target.h"
#include "editor/render/outline.h"
#include "platform/graphics/graphics.h"

void ClearDrawingArea() {
  SetFillColour(12);
  Bar(0, 31, kScreenWidth - 1, kScreenHeight - 1);
}

DrawingResult DrawSchematic() {
  ClearDrawingArea();
  SetColour(15);
  SetLineThickness(1);
  const DrawTarget& t = CurrentDrawTarget();
  for (int i = 1; i <= schematic.count; ++i) {
    const ElementFields f = DecodeElement(schematic.elements[i]);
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
        const int16_t k = FindSymbolByName(f.symbolName.View());
        if (k == 0) return {false, f.symbolName};
        SetColour(15);
        DrawSymbol(f.x, f.y, k, f.orientation, 0);
        break;
      }
    }
  }
  return {};
}
