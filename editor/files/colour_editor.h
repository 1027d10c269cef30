// The colour editor of the top-left pixel, and the "kirv.cfg" it writes.
#pragma once
#include <cstdint>
#include <vector>

void ColourEditor();
// The five lines of "kirv.cfg" for the colours now in the registers.
std::vector<uint8_t> ColourConfigBytes();
