// The drawing: an ordered list of at most 500 fixed-column Element records
// (they are also the file format), the CurrentItem that the placement cursor
// places, and the operations that change the list from the drawing area.
#pragma once
#include <cstdint>
#include "common/short_string.h"
#include "platform/graphics/graphics.h"

constexpr int kMaxElements = 500;
using Element = ShortString<22>;

enum class ElementKindValue { Erased, Text, Line, Symbol };
// An empty record (a cleared slot) counts as erased.
ElementKindValue ElementKind(const Element& e);

struct Schematic {
  Element elements[kMaxElements + 1];   // 1..500; slot 0 unused
  int16_t count = 0;
  bool modified = false;
};
extern Schematic schematic;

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
// As at program start (tests); keeps the two pictures' room.
void ResetSchematicState();

// Appends e; false (and nothing changes) when the list already holds 500.
bool AppendElement(const Element& e);
void ClearDrawingArea();
void RedrawSchematic();
// With 500 records already in the list placing refuses with the error beep.
void PlaceCurrentItem(int16_t x, int16_t y);
void EraseAtPointer(int16_t x, int16_t y);
void UndoLast();
