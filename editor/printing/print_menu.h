// The "Print" button's menu: print the drawing, download the soft font,
// print the symbol catalogue, cancel.
#pragma once
#include "editor/render/schematic_drawing.h"

// The menu redraws the drawing as it closes; its result is the redraw's.
[[nodiscard]] DrawingResult PrintMenu();
// Sends "cour07f0.sfl" (at most 25000 bytes) as the permanent soft font 1060.
void DownloadSoftFont();
