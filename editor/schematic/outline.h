// Symbol outlines (L, A, C, F lines after a W/H header) and their drawing
// in eight orientations.
#pragma once
#include <cstdint>

// R U L D as drawn and turned; r u l d the same, mirrored left to right.
bool IsOrientation(char o);
// Draws symbol k (1..N) with its box's top-left at (x, y); a non-zero
// originOverride puts the origin at (x + v, y + v) instead.
void DrawSymbol(int x, int y, int16_t k, char orientation, int originOverride);
// The same primitive rules on explicit lines, at a scale and thickness
// (the raster builder draws at scale 3 with 3-pixel lines).
struct OutlineDrawing { int originX, originY, scale; char orientation; };
void DrawOutlineLine(const char* line, int length, const OutlineDrawing& d);
