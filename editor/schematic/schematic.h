// The CurrentItem that the placement cursor places, and the operations
// that change the drawing (editor/model/schematic_table.h) from the
// drawing area.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"
#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/render/schematic_drawing.h"
#include "platform/graphics/graphics.h"

struct CurrentItem {
  int16_t symbolNumber = 0;
  ShortString<15> symbolName;
  char orientation = 'R';
  ShortString<22> itemText;
  Picture cursorImage;          // room for 105x105
  int16_t cursorWidth = 56;
  bool placementActive = false;
};
extern CurrentItem currentItem;

// The placement cursor on the screen: where the CurrentItem's picture is
// drawn and the screen under it.
struct PlacementCursor {
  int16_t x = 0, y = 0;
  Picture background;           // room for 105x105
};
extern PlacementCursor placementCursor;
// The CurrentItem and the cursor as at program start; keeps the two
// pictures' room. (The drawing's table has its own reset.)
void ResetSchematicState();

// Hides the pointer and draws the drawing area anew from the records. A
// placed symbol that the library lacks stops the redraw there: the editor
// cannot go on with such a drawing, so every caller returns at once with
// the result, up to the main loop, which shows ShowMissingSymbol and ends.
[[nodiscard]] DrawingResult RedrawSchematic();
// The warning of a placed symbol that the library lacks, under what the
// redraw drew before it; returns after a key or a click.
void ShowMissingSymbol(std::string_view name);
// With 500 records already in the list placing refuses with the error beep.
void PlaceCurrentItem(int16_t x, int16_t y);
// Both redraw the drawing; their result is the redraw's.
[[nodiscard]] DrawingResult EraseAtPointer(int16_t x, int16_t y);
[[nodiscard]] DrawingResult UndoLast();
