// The operations of the drawing area: place, erase by right click, undo,
// and the full redraw with its stop on a symbol the library lacks.
#include "editor/schematic/schematic.h"

#include <string>

#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/pointer.h"
#include "editor/ui/window_title.h"

// Applies the drawing area's edits to the schematic table and keeps the screen in step. Placing
// draws the current picture and appends one record; erasing and undo change the table first, then
// redraw from it. Placing and a successful erase recapture the cursor background, which the main
// loop puts back when the cursor moves. An incomplete redraw is handed to the caller.
CurrentItem currentItem;
PlacementCursor placementCursor;

// A picture emptied, its room kept.
static void Empty(Picture& p) {
  p.width = p.height = 0;
  p.pixels.clear();
}

void ResetSchematicState() {
  // Moved out first, because assigning a fresh CurrentItem would drop the pixel storage.
  Picture keep = std::move(currentItem.cursorImage);
  currentItem = CurrentItem();
  currentItem.cursorImage = std::move(keep);
  currentItem.cursorImage.width = currentItem.cursorImage.height = 0;
  placementCursor.x = placementCursor.y = 0;
  Empty(placementCursor.background);
}

// ---- Screen ------------------------------------------------------------------------

DrawingResult RedrawSchematic() {
  HidePointer();
  return DrawSchematic();
}

void ShowMissingSymbol(std::string_view name) {
  HidePointer();
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  OutTextXY(150, 420, "WARNING -- Could not find file >  " + std::string(name) + ".scr");
  OutTextXY(200, 440, "Program Halted -- Please Correct");
  SetColour(11);
  OutTextXY(250, 465, "(Any Key to Quit)");
  LowBeep();
  WaitKeyOrClick();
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
  SetTitleModified(true);
  // Taken after the Or, so the background includes the new item; an earlier capture would wipe it
  // at the next cursor move.
  GetImage(x, y, x + currentItem.cursorWidth, y + 56, placementCursor.background);
  ClickBeep();
  WaitRelease(50);
  if (currentItem.symbolNumber != 0)
    AppendElement(SymbolRecord(currentItem.symbolName.View(), currentItem.orientation, x, y));
  else
    AppendElement(TextRecord(x, y, currentItem.itemText.View()));
}

static bool MatchesPointer(const Element& e, int x, int y) {
  if (ElementKind(e) == ElementKindValue::Text) {
    const ElementFields f = DecodeElement(e);
    // With the pointer at y 200, a text matches when its decoded y is 197.
    return f.x == x && f.y == y - 3;
  }
  const ElementFields f = DecodeAsSymbol(e);
  return f.symbolName == currentItem.symbolName && f.x == x && f.y == y;
}

DrawingResult EraseAtPointer(int16_t x, int16_t y) {
  if (schematic.count <= 0) return {};
  schematic.modified = true;
  SetTitleModified(true);
  for (int i = 1; i <= schematic.count; ++i) {
    if (!MatchesPointer(schematic.elements[i], x, y)) continue;
    ErrorBeep();
    // The slot is overwritten, not removed, so count and later indexes hold. Only the first match
    // goes; an identical second record needs another click.
    schematic.elements[i] = Element(kErasedRecord);
    if (const DrawingResult drawn = RedrawSchematic(); !drawn.complete) return drawn;
    GetImage(x, y, x + currentItem.cursorWidth, y + 56, placementCursor.background);
    WaitRelease(50);
    return {};
  }
  return {};
}

DrawingResult UndoLast() {
  WaitRelease(50);
  if (schematic.count > 0) {
    HidePointer();
    // Lowered before the redraw, which works from the records, so the last one is left out.
    --schematic.count;
    return RedrawSchematic();
  }
  ErrorBeep();
  return {};
}
