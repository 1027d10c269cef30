// The symbol picker, the rotation dialog and the element listing.
#pragma once
#include "editor/render/schematic_drawing.h"

// The picker redraws the drawing as it leaves; its result is the redraw's.
// Its top-right corner opens the element listing.
[[nodiscard]] DrawingResult SymbolPicker(void (*reprogramColours)());
void RotationDialog();
// The drawing's records on the text screen until a key or a click; the
// graphics screen comes back with its standard registers, and
// reprogramColours sets the colour roles again (from the settings file,
// which only the editor's files read).
void ElementListing(void (*reprogramColours)());

// The rotation dialog's pieces (the dialog is made of them; tests use them
// to capture a cell without clicking): the top-left (x0, y0) of an
// orientation's cell, the eight cells with the current symbol drawn in them,
// and the capture of one cell's picture into the CurrentItem. The capture
// is false, and changes nothing, when the symbol leaves its cell empty.
void RotationCellOf(char orientation, int& x0, int& y0);
void DrawRotationCells();
bool CaptureRotationCell(int x0, int y0);
