// Drawing and erasing wires.
#pragma once
#include "editor/render/schematic_drawing.h"

void LineTool();
// The eraser redraws the drawing; its result is the redraw's.
[[nodiscard]] DrawingResult LineEraser();
