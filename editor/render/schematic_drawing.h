// The drawing area: cleared to the Screen colour and drawn from the
// Schematic's records, which are the only picture of the drawing.
#pragma once
#include "common/short_string.h"

// Fills (0, 31)-(639, 479) with solid colour 12. Whoever calls it hides
// the pointer first.
void ClearDrawingArea();

// How a redraw went: complete, or stopped at the first placed symbol that
// the library lacks, whose name it gives. Records before that one are drawn.
struct DrawingResult {
  bool complete = true;
  ShortString<15> missingSymbol;
};
// Clears the drawing area and draws records 1..count in colour 15: texts in
// the stroked font at size 4, lines 1 pixel wide, symbols from the library.
// The pointer must be hidden.
DrawingResult DrawSchematic();
