// The colour editor of the top-left pixel, and the "kirv.cfg" it writes.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/render/schematic_drawing.h"

// The editor redraws the drawing as it closes; its result is the redraw's.
[[nodiscard]] DrawingResult ColourEditor();
// The five lines of "kirv.cfg" for the colours now in the registers.
std::vector<uint8_t> ColourConfigBytes();
