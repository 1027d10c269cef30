// The drawing's list of records and the operations of the drawing area:
// place, erase by right click, undo, and the full redraw.
#include "editor/schematic/schematic.h"

#include <string>

#include "common/text_utils.h"
#include "editor/schematic/element_records.h"
#include "editor/schematic/outline.h"
#include "editor/schematic/symbol_library.h"
#include "editor/ui/pointer.h"

Schematic schematic;
CurrentItem currentItem;
PlacementCursor placementCursor;

// A picture emptied, its room kept.
static void Empty(Picture& p) {
  p.width = p.height = 0;
  p.pixels.clear();
}

void ResetSchematicState() {
  schematic = Schematic();
  Picture keep = std::move(currentItem.cursorImage);
  currentItem = CurrentItem();
  currentItem.cursorImage = std::move(keep);
  currentItem.cursorImage.width = currentItem.cursorImage.height = 0;
  placementCursor.x = placementCursor.y = 0;
  Empty(placementCursor.background);
}

// ---- Records -----------------------------------------------------------------------

static Text Number(int value, int width) { return RightJustify(IntToText(value), width, ' '); }

Element SymbolRecord(std::string_view name, char orientation, int x, int y) {
  Text r = LeftJustify(Text(name), 9, ' ');
  r.Append(orientation);
  r.Append(Number(x, 4).View());
  r.Append(Number(y, 4).View());
  return Element(r.View());
}

Element TextRecord(int x, int y, std::string_view text) {
  Text r("T");
  r.Append(Number(x, 4).View());
  r.Append(Number(y - 3, 4).View());
  r.Append(' ');
  r.Append(LeftJustify(Text(text), 12, ' ').View());
  return Element(r.View());
}

Element LineRecord(char direction, int x, int y, int length) {
  Text r;
  r.Append(direction);
  r.Append(Number(x, 5).View());
  r.Append(Number(y, 4).View());
  r.Append(Number(length, 4).View());
  return Element(r.View());
}

ShortString<15> RecordSymbolName(const Element& e) {
  ShortString<15> name;
  for (int c = 1; c <= 8 && c <= e.Length(); ++c)
    if (e.Column(c) != ' ') name.Append(e.Column(c));
  return name;
}

ElementKindValue ElementKind(const Element& e) {
  if (e.Empty() || e.Column(1) == ' ') return ElementKindValue::Erased;
  if (e.Column(2) == ' ') {
    if (e.Column(1) == 'T') return ElementKindValue::Text;
    if (e.Column(1) == 'H' || e.Column(1) == 'V') return ElementKindValue::Line;
  }
  return ElementKindValue::Symbol;
}

bool AppendElement(const Element& e) {
  if (schematic.count >= kMaxElements) return false;
  schematic.elements[++schematic.count] = e;
  return true;
}

// ---- Screen ------------------------------------------------------------------------

void ClearDrawingArea() {
  HidePointer();
  SetFillColour(12);
  Bar(0, 31, kScreenWidth - 1, kScreenHeight - 1);
}

void RedrawSchematic() {
  ClearDrawingArea();
  SetColour(15);
  SetLineThickness(1);
  for (int i = 1; i <= schematic.count; ++i) {
    const Element& e = schematic.elements[i];
    const Text t(e.View());
    switch (ElementKind(e)) {
      case ElementKindValue::Erased:
        break;
      case ElementKindValue::Text: {
        const Text text = StripChar('R', ' ', Text(e.View().substr(e.Length() < 10 ? e.Length() : 10)));
        SetFont(Font::Stroked, 4);
        SetColour(15);
        OutTextXY(ReadNumberField(t, 2, 4) + 3, ReadNumberField(t, 6, 4) + 1, text.View());
        break;
      }
      case ElementKindValue::Line: {
        const int x = ReadNumberField(t, 2, 5), y = ReadNumberField(t, 7, 4);
        const int length = ReadNumberField(t, 11, 4);
        SetColour(15);
        if (e.Column(1) == 'H') Line(x, y, x + length, y);
        else Line(x, y, x, y + length);
        break;
      }
      case ElementKindValue::Symbol: {
        const int16_t k = FindSymbolByName(RecordSymbolName(e).View());
        SetColour(15);
        DrawSymbol(ReadNumberField(t, 12, 3), ReadNumberField(t, 16, 3), k, e.Column(10), 0);
        break;
      }
    }
  }
}

// ---- Place, erase, undo ------------------------------------------------------------

void PlaceCurrentItem(int16_t x, int16_t y) {
  if (schematic.count >= kMaxElements) {
    ErrorBeep();
    WaitRelease(50);
    return;
  }
  PutImage(x, y, currentItem.cursorImage, PutMode::Or);
  schematic.modified = true;
  GetImage(x, y, x + currentItem.cursorWidth, y + 56, placementCursor.background);
  ClickBeep();
  WaitRelease(50);
  if (currentItem.symbolNumber != 0)
    AppendElement(SymbolRecord(currentItem.symbolName.View(), currentItem.orientation, x, y));
  else
    AppendElement(TextRecord(x, y, currentItem.itemText.View()));
}

static bool MatchesPointer(const Element& e, int x, int y) {
  const Text t(e.View());
  if (e.Column(1) == 'T' && e.Column(2) == ' ')
    return ReadNumberField(t, 2, 4) == x && ReadNumberField(t, 6, 4) == y - 3;
  return RecordSymbolName(e) == currentItem.symbolName && ReadNumberField(t, 12, 3) == x &&
         ReadNumberField(t, 16, 3) == y;
}

void EraseAtPointer(int16_t x, int16_t y) {
  if (schematic.count <= 0) return;
  schematic.modified = true;
  for (int i = 1; i <= schematic.count; ++i) {
    if (!MatchesPointer(schematic.elements[i], x, y)) continue;
    ErrorBeep();
    schematic.elements[i] = Element(kErasedRecord);
    RedrawSchematic();
    GetImage(x, y, x + currentItem.cursorWidth, y + 56, placementCursor.background);
    WaitRelease(50);
    return;
  }
}

void UndoLast() {
  WaitRelease(50);
  if (schematic.count > 0) {
    HidePointer();
    --schematic.count;
    RedrawSchematic();
  } else {
    ErrorBeep();
  }
}
